/*
 * Drives the consumption, exchange and recharge statistics tabs with one StatisticsPage class and
 * a static StatisticsDescription for each tab. The description names the table, the date field,
 * the columns, the summed columns and the label texts. Loading or querying rebuilds the grid as a
 * header row 0, then one row per record, then a trailing totals row; the count and total labels
 * are then read back from that grid. A query first checks the date range and probes for a matching
 * row, so an empty result leaves the grid as it was. The connection comes from the DatabaseSource
 * callback, which is called again for each probe and each fill.
 */
#include "backoffice/statisticspage.h"

#include "backoffice/backofficegrid.h"
#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/gridprint.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {

using Col = StatisticsColumn;

// Width of grid column 0, the running number that comes before the described columns.
const int runningNumberWidth = 80;

// Wraps a field name in double quotes so SQL reads it as a column identifier.
QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

} // namespace

// Built once, on the first call. summedColumns and totals index grid columns, where 0 is the
// running number, so 4 and 5 are 消费金额 and 消费次数.
const StatisticsDescription& consumptionStatistics() {
    static const StatisticsDescription page{
        QStringLiteral("xiaofeijilu"),
        QStringLiteral("消费时间"),
        {
            {QStringLiteral("消费卡号"), QStringLiteral("消费卡号"), 150, Col::Text, ColumnKind::Text},
            {QStringLiteral("消费姓名"), QStringLiteral("消费姓名"), 100, Col::Text, ColumnKind::Text},
            {QStringLiteral("消费时间"), QStringLiteral("消费时间"), 100, Col::Day, ColumnKind::Text},
            {QStringLiteral("消费金额"), QStringLiteral("消费金额"), 100, Col::Number, ColumnKind::Money},
            {QStringLiteral("消费次数"), QStringLiteral("消费次数"), 100, Col::Number, ColumnKind::Numeric},
            {QStringLiteral("消费商品"), QStringLiteral("消费商品"), 250, Col::Text, ColumnKind::Text},
        },
        {4, 5},
        QStringLiteral("共有消费记录："),
        {{4, QStringLiteral("共计消费金额："), QStringLiteral("元")},
         {5, QStringLiteral("共计消费次数："), QStringLiteral("次")}},
        QStringLiteral("统计会员消费信息"),
        QStringLiteral("消费查询"),
    };
    return page;
}

// Grid column 4, 兑换积分, is the only summed one: the fourth field plus the running number column.
const StatisticsDescription& exchangeStatistics() {
    static const StatisticsDescription page{
        QStringLiteral("duihuanjilu"),
        QStringLiteral("兑换时间"),
        {
            {QStringLiteral("兑换卡号"), QStringLiteral("兑换卡号"), 150, Col::Text, ColumnKind::Text},
            {QStringLiteral("兑换姓名"), QStringLiteral("兑换姓名"), 100, Col::Text, ColumnKind::Text},
            {QStringLiteral("兑换时间"), QStringLiteral("兑换时间"), 100, Col::Day, ColumnKind::Text},
            {QStringLiteral("兑换积分"), QStringLiteral("兑换积分"), 100, Col::Number, ColumnKind::Numeric},
            {QStringLiteral("兑换礼品"), QStringLiteral("兑换礼品"), 250, Col::Text, ColumnKind::Text},
        },
        {4},
        QStringLiteral("共有兑换记录："),
        {{4, QStringLiteral("共计兑换积分："), QStringLiteral("分")}},
        QStringLiteral("统计会员兑换信息"),
        QStringLiteral("兑换查询"),
    };
    return page;
}

// Grid columns 5 and 6 are 充值金额 and 充值次数, the fifth and sixth fields shifted by the running number
// column.
const StatisticsDescription& rechargeStatistics() {
    static const StatisticsDescription page{
        QStringLiteral("chongzhijilu"),
        QStringLiteral("充值时间"),
        {
            {QStringLiteral("充值卡类型"), QStringLiteral("充值卡类型"), 150, Col::Text, ColumnKind::Text},
            {QStringLiteral("充值卡号"), QStringLiteral("充值卡号"), 100, Col::Text, ColumnKind::Text},
            {QStringLiteral("充值姓名"), QStringLiteral("充值卡姓名"), 100, Col::Text, ColumnKind::Text},
            {QStringLiteral("充值时间"), QStringLiteral("充值时间"), 100, Col::Day, ColumnKind::Text},
            {QStringLiteral("充值金额"), QStringLiteral("充值金额"), 100, Col::Number, ColumnKind::Money},
            {QStringLiteral("充值次数"), QStringLiteral("充值次数"), 100, Col::Number, ColumnKind::Numeric},
        },
        {5, 6},
        QStringLiteral("共有充值记录："),
        {{5, QStringLiteral("共计充值金额："), QStringLiteral("元")},
         {6, QStringLiteral("共计充值次数："), QStringLiteral("次")}},
        QStringLiteral("统计会员充值信息"),
        QStringLiteral("充值查询"),
    };
    return page;
}

// Parented to the window, so it is deleted with it. The grid starts with one column per described
// column plus the running number, and one header row.
StatisticsPage::StatisticsPage(const StatisticsDescription& description, StatisticsControls controls,
                               DatabaseSource database, QWidget* window)
    : QObject(window), m_description(description), m_controls(std::move(controls)),
      m_database(std::move(database)), m_window(window) {
    GridControl* grid = m_controls.grid;
    grid->setColumnCount(int(m_description.columns.size()) + 1);
    grid->setRowCount(1);
    layoutStatisticsGrid();
    setColumnKinds();
    connect(m_controls.query, &QPushButton::clicked, this, &StatisticsPage::queryStatisticsPage);
    connect(m_controls.back, &QPushButton::clicked, this, &StatisticsPage::loadStatisticsPage);
    connect(m_controls.print, &QPushButton::clicked, this, &StatisticsPage::printPreview);
    connect(m_controls.exportButton, &QPushButton::clicked, this, &StatisticsPage::exportToSpreadsheet);
}

// fill calls this after clear, so the headers and widths are written again on every load.
void StatisticsPage::layoutStatisticsGrid() {
    GridControl* grid = m_controls.grid;
    const int columns = int(m_description.columns.size()) + 1;
    grid->setHeaderStyle({0, 0, 0, columns - 1});
    grid->setCellText(0, 0, QStringLiteral("编号"));
    grid->setColumnWidth(0, runningNumberWidth);
    for (int c = 1; c < columns; ++c) {
        // Grid column c shows described column c - 1. For example, for consumption c = 4 is 消费金额,
        // at width 100.
        const StatisticsColumn& column = m_description.columns[size_t(c - 1)];
        grid->setCellText(0, c, column.header);
        grid->setColumnWidth(c, column.width);
    }
}

// Kinds go on grid columns from 1 up; column 0, the running number, gets none here.
void StatisticsPage::setColumnKinds() {
    for (size_t i = 0; i < m_description.columns.size(); ++i)
        m_controls.grid->setColumnKind(int(i) + 1, m_description.columns[i].kind);
}

// Fields follow the described order, so row.text(i) in fill matches column i. For example,
// exchange with no where gives SELECT "兑换卡号", … FROM duihuanjilu ORDER BY rowid.
QString StatisticsPage::selectSql(const QString& where) const {
    QStringList fields;
    for (const StatisticsColumn& column : m_description.columns)
        fields << quoted(column.field);
    QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  m_description.table;
    // An empty where lists every row. A query passes its date condition here, and params fill its
    // placeholders.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql + QStringLiteral(" ORDER BY rowid");
}

// Used by the back button: every row of the table, with no date filter.
void StatisticsPage::loadStatisticsPage() {
    fill(QString(), {});
}

void StatisticsPage::queryStatisticsPage() {
    const QDate start = m_controls.start->date();
    const QDate end = m_controls.end->date();
    // A start equal to the end is allowed and covers that one day.
    if (start > end) {
        showMessage(QStringLiteral("查询的结束时间不能小于开始查询时间！"), QStringLiteral("查询记录"));
        return;
    }
    // Whole days: a stored date-time on the end day still counts.
    const QString where = quoted(m_description.dateField) + QStringLiteral(" >= ? AND ") +
                          quoted(m_description.dateField) + QStringLiteral(" < ?");
    // The end bound is the day after end and is exclusive. A one-day range d gives d <= value < d
    // + 1, so a date-time late on d still matches.
    const QVariantList params{start, end.addDays(1)};
    // With no source or no connection, db is null and the probe reads as no data found.
    const auto db = m_database ? m_database() : nullptr;
    const QVariant any = db ? db->scalar(QStringLiteral("SELECT 1 FROM ") + m_description.table +
                                             QStringLiteral(" WHERE ") + where + QStringLiteral(" LIMIT 1"),
                                         params)
                            : QVariant();
    // An invalid result means no matching row. The grid is not touched, so the earlier rows stay
    // on screen.
    if (!any.isValid()) {
        showMessage(QStringLiteral("没有查询到相关数据！请核对后重新查询"), m_description.emptyResultTitle);
        return;
    }
    fill(where, params);
}

// Rebuilds everything: data rows from 1, the totals row last, then the labels. count ends as the
// number of data rows.
void StatisticsPage::fill(const QString& where, const QVariantList& params) {
    GridControl* grid = m_controls.grid;
    const auto db = m_database ? m_database() : nullptr;
    int count = 0;
    {
        // The GridUpdate's scope covers the whole rebuild, totals included; the labels are set
        // after it closes.
        GridUpdate update(grid);
        // Cuts back to the header row before clear, so no rows from the last fill remain.
        grid->setRowCount(1);
        grid->clear();
        layoutStatisticsGrid();
        setColumnKinds();
        DayTextCache days;
        const auto& columns = m_description.columns;
        // Without a connection the grid still gets its headers and a totals row of zeros, and the
        // count label reads 0.
        if (db) {
            db->forEach(selectSql(where), params, [&](const SqlConnection::Row& row) {
                const int r = grid->appendRow();
                // Running number in column 0, starting at 1 for the first data row.
                grid->setCellNumber(r, 0, ++count);
                for (int i = 0; i < int(columns.size()); ++i) {
                    // The source decides how a cell is written: Text as stored, Day through the
                    // day cache, Number as a number so writeTotals can read it back.
                    switch (columns[size_t(i)].source) {
                    case StatisticsColumn::Text:
                        grid->setCellText(r, i + 1, row.text(i));
                        break;
                    case StatisticsColumn::Day:
                        grid->setCellText(r, i + 1, days.text(row.text(i)));
                        break;
                    case StatisticsColumn::Number:
                        grid->setCellNumber(r, i + 1, row.number(i));
                        break;
                    }
                }
            });
        }
        // Runs after the last data row is appended, so the sums cover every row.
        writeTotals();
    }
    m_controls.countLabel->setText(m_description.countPrefix + QString::number(count) + QStringLiteral("条"));
    // writeTotals appended the totals row last, so its index is rowCount - 1.
    const int totalsRow = grid->rowCount() - 1;
    // Stops at the shorter of the described totals and the label controls, so fewer labels just
    // show fewer totals.
    for (size_t i = 0; i < m_description.totals.size() && i < m_controls.totalLabels.size(); ++i) {
        const StatisticsLabel& label = m_description.totals[i];
        // Each label shows the totals cell's plain text between the prefix and the unit, for
        // example 共计消费次数：12次.
        m_controls.totalLabels[i]->setText(label.prefix + plainCellText(*grid, totalsRow, label.column) +
                                           label.unit);
    }
}

void StatisticsPage::writeTotals() {
    GridControl* grid = m_controls.grid;
    // Taken before the append, so rows 1 to rows - 1 are data and the totals row is never summed
    // into itself.
    const int rows = grid->rowCount();
    const int totalsRow = grid->appendRow();
    grid->setCellText(totalsRow, 0, QStringLiteral("统计："));
    // Only summedColumns get a total; the row's other cells stay empty. For example, amounts 10.5
    // and 4 in column 4 write numberText(14.5).
    for (int column : m_description.summedColumns) {
        double sum = 0;
        for (int r = 1; r < rows; ++r)
            sum += grid->cellNumber(r, column);
        grid->setCellText(totalsRow, column, numberText(sum));
    }
}

// Previews the grid as shown, titled with the page title and set in 宋体.
void StatisticsPage::printPreview() {
    printGridPreview(m_controls.grid, m_description.title, QStringLiteral("宋体"), m_window);
}

void StatisticsPage::exportToSpreadsheet() {
    exportGridToSpreadsheet(*m_controls.grid, backOfficeExportUse(m_description.title));
}

// Both ends get the same day, so a following query covers exactly that day.
void StatisticsPage::setDatesTo(const QDate& day) {
    m_controls.start->setDate(day);
    m_controls.end->setDate(day);
}
