#include "backoffice/memberhistorywindow.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/statement.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridprint.h"
#include "platform/ui/gridtexts.h"
#include "platform/ui/spreadsheetexport.h"
#include "services/frontdesk.h"
#include "services/recordtables.h"
#include "ui_memberhistorywindow.h"

namespace {

constexpr int kDetailRows = 8;

// The two parts' tables: a record's day, its amount or points, its goods or gift.
struct HistoryPart {
    QString table;
    QString cardColumn;
    QString dayColumn;
    QString goodsColumn;
};

HistoryPart historyPart(RecordTable::Kind kind, const QString& goodsColumn) {
    const RecordTable& records = recordTable(kind);
    return {records.tableName(), records.card(), records.time(), goodsColumn};
}

const HistoryPart consumptions = historyPart(RecordTable::Consumption, QStringLiteral("消费商品"));
const HistoryPart exchanges = historyPart(RecordTable::Exchange, QStringLiteral("兑换礼品"));

std::shared_ptr<SqlConnection> memberDatabase() {
    FrontDesk* desk = frontDesk();
    return desk ? desk->connection() : nullptr;
}

// Both parts' records, read by key when their rows are shown. The grid keeps
// one source for all its keyed rows, so exchanges are keyed by their rowid
// negated and consumptions by their own.
class HistoryRows final : public GridRowSource {
public:
    explicit HistoryRows(QString consumedColumn) : m_consumedColumn(std::move(consumedColumn)) {}

    void readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) override {
        const auto db = memberDatabase();
        if (!db || columns < 3)
            return;
        Statement consumed(*db, selectByKey(consumptions, m_consumedColumn));
        Statement exchanged(*db, selectByKey(exchanges, QStringLiteral("兑换积分")));
        for (size_t i = 0; i < rows.size(); ++i) {
            const qint64 key = rows[i].second;
            Statement& stmt = key < 0 ? exchanged : consumed;
            if (!stmt.valid())
                continue;
            stmt.bind(1, key < 0 ? -key : key);
            if (stmt.step()) {
                GridCell* out = cells + i * size_t(columns);
                out[0].text = m_days.text(stmt.text(0));
                out[1].number = stmt.number(1);
                out[1].isNumber = true;
                out[2].text = stmt.text(2);
            }
            stmt.reset();
        }
    }

private:
    static QString selectByKey(const HistoryPart& part, const QString& amountColumn) {
        return QStringLiteral("select \"%1\", \"%2\", \"%3\" from %4 where rowid = ?")
            .arg(part.dayColumn, amountColumn, part.goodsColumn, part.table);
    }

    QString m_consumedColumn;
    DayTextCache m_days;
};

} // namespace

MemberHistoryWindow::MemberHistoryWindow(const GridControl& memberGrid, QWidget* parent)
    : FixedDialog(parent), ui(new Ui::MemberHistoryWindow) {
    setUpForm(ui);
    showPlainText(this);
    GridControl* grid = ui->高级表格单个会员信息;
    grid->setColumnCount(3);
    grid->setRowCount(kDetailRows);
    connect(ui->按钮打印详情, &QPushButton::clicked, this, [this] {
        // The grid's own settings: no title is set for this one.
        showGridPrintPreview(ui->高级表格单个会员信息, this);
    });
    connect(ui->按钮导出单个会员数据, &QPushButton::clicked, this, [this] {
        exportGridToSpreadsheet(*ui->高级表格单个会员信息,
                                backOfficeExportUse(QStringLiteral("会员详细记录信息表")));
    });

    showMemberDetails(memberGrid);
    loadMemberHistoryRecords();
}

MemberHistoryWindow::~MemberHistoryWindow() = default;

void MemberHistoryWindow::showMemberDetails(const GridControl& memberGrid) {
    const int row = memberGrid.currentRow();
    // A cell of the member grid as that grid shows it ("10.50", "无限期使用").
    const auto col = [&](int c) { return row < 0 ? QString() : memberGrid.cellText(row, c); };

    GridControl* grid = ui->高级表格单个会员信息;
    grid->setColumnWidth(0, 150);
    grid->setColumnWidth(1, 170);
    grid->setColumnWidth(2, 368);
    grid->merge({0, 0, 0, 2});
    grid->setTitleStyle({0, 0, 0, 2});
    grid->setCellText(0, 0, QStringLiteral("会员详细记录信息表"));
    grid->merge({1, 1, 1, 2});
    grid->merge({5, 0, 5, 1});
    grid->merge({6, 0, 6, 2});
    grid->merge({7, 0, 7, 2});

    struct Cell {
        int row;
        int column;
        const char16_t* caption;
        int source; // column of the member grid
    };
    static constexpr Cell cells[] = {
        {1, 0, u"卡类型：", 1},    {1, 1, u"卡号：", 2},          {2, 0, u"姓名：", 3},
        {2, 1, u"性别：", 4},      {2, 2, u"生日：", 5},          {3, 0, u"开卡时间：", 9},
        {3, 1, u"到期时间：", 10}, {3, 2, u"最后消费时间：", 11}, {4, 0, u"积分：", 6},
        {4, 1, u"可用金额：", 8},  {4, 2, u"可用次数：", 7},      {5, 0, u"联系电话：", 12},
        {5, 2, u"证件号码：", 14}, {6, 0, u"联系地址：", 13},     {7, 0, u"备注：", 15},
    };
    for (const Cell& c : cells)
        grid->setCellText(c.row, c.column, QString::fromUtf16(c.caption) + col(c.source));

    ui->透明标签记录卡号->setText(col(2));
    m_countCard = grid->cellText(1, 0) == QStringLiteral("卡类型：次数卡");
}

int MemberHistoryWindow::appendRecords(bool exchange, const QString& unit) {
    GridControl* grid = ui->高级表格单个会员信息;
    const QString card = ui->透明标签记录卡号->text();
    const auto db = memberDatabase();
    // Without a card number (the totals row was activated) there are no records.
    if (card.isEmpty() || !db)
        return 0;
    const HistoryPart& part = exchange ? exchanges : consumptions;
    std::vector<qint64> keys =
        db->rowKeys(part.table, QLatin1Char('"') + part.cardColumn + QStringLiteral("\" = ?"), {card})
            .value_or(std::vector<qint64>());
    if (keys.empty())
        return 0;
    if (exchange) {
        for (qint64& key : keys)
            key = -key;
    }
    const int count = int(keys.size());
    const int first = grid->rowCount();
    grid->setColumnKind(1, ColumnKind::Money);
    grid->insertKeyedRows(
        first, std::move(keys),
        std::make_shared<HistoryRows>(m_countCard ? QStringLiteral("消费次数") : QStringLiteral("消费金额")));
    CentTotal sum;
    for (int r = first; r < first + count; ++r)
        sum.add(grid->cellNumber(r, 1));
    const int totals = grid->appendRow();
    grid->setCellText(totals, 0, exchange ? QStringLiteral("兑换合计：") : QStringLiteral("消费合计："));
    grid->setCellText(totals, 1, numberText(sum.value()) + unit);
    return count;
}

void MemberHistoryWindow::loadMemberHistoryRecords() {
    GridControl* grid = ui->高级表格单个会员信息;
    GridUpdate update(grid);
    const auto appendHeader = [grid](const QStringList& texts) {
        const int row = grid->appendRow();
        grid->setHeaderStyle({row, 0, row, 2});
        for (int c = 0; c < 3; ++c)
            grid->setCellText(row, c, texts[c]);
    };

    appendHeader({QStringLiteral("消费时间"),
                  m_countCard ? QStringLiteral("消费次数") : QStringLiteral("消费金额"),
                  QStringLiteral("消费商品")});
    const int consumed = appendRecords(false, m_countCard ? QStringLiteral("次") : QStringLiteral("元"));
    if (consumed > 0) {
        const QString total = grid->cellText(grid->rowCount() - 1, 1);
        ui->透明标签记录消费量->setText(QStringLiteral("当前共有消费记录：") + QString::number(consumed) +
                                        QStringLiteral("条"));
        ui->透明标签记录消费金额->setText(
            (m_countCard ? QStringLiteral("当前共计消费次数：") : QStringLiteral("当前共计消费金额：")) +
            total);
    }
    if (m_countCard) {
        // A count card takes no part in gift exchange.
        ui->透明标签记录兑换量->hide();
        ui->透明标签记录兑换积分->hide();
        return;
    }
    // Exchanges outlive undone consumptions: their part follows either way.
    appendHeader({QStringLiteral("兑换时间"), QStringLiteral("兑换积分"), QStringLiteral("兑换礼品")});
    const int exchanged = appendRecords(true, QStringLiteral("分"));
    if (exchanged > 0) {
        ui->透明标签记录兑换量->setText(QStringLiteral("当前共有兑换记录：") + QString::number(exchanged) +
                                        QStringLiteral("条"));
        ui->透明标签记录兑换积分->setText(QStringLiteral("当前共计兑换积分：") +
                                          grid->cellText(grid->rowCount() - 1, 1));
    }
}

void openMemberHistoryWindow(const GridControl& memberGrid, QWidget* parent) {
    if (memberGrid.currentRow() < 1)
        return;
    MemberHistoryWindow window(memberGrid, parent);
    window.exec();
}
