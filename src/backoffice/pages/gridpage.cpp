/*
 * Fills a grid widget from one database table, as a GridPageDescription lays it out. Grid column 0
 * holds a running number, and description column i shows in grid column i + 1. fillRows resets the
 * grid to its header row and appends one row per record, in rowid order. appendTotals then sums
 * the chosen grid columns into a last row, and showTotals copies that row's cells into the labels.
 * fillWithTotals runs all three in that order. The constructor wires the print and export buttons.
 */
#include "backoffice/pages/gridpage.h"

#include "backoffice/backofficegrid.h"
#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/ui/gridprint.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

} // namespace

GridPage::GridPage(const GridPageDescription& description, GridPageControls controls, DatabaseSource database,
                   QWidget* window)
    : QObject(window), m_page(description), m_grid(controls.grid), m_countLabel(controls.countLabel),
      m_totalLabels(std::move(controls.totalLabels)), m_database(std::move(database)), m_window(window) {
    // The extra column is the number column at 0, and row 0 is the header, so a one-row grid holds
    // no records.
    m_grid->setColumnCount(int(m_page.columns.size()) + 1);
    m_grid->setRowCount(1);
    layoutGrid();
    for (size_t i = 0; i < m_page.columns.size(); ++i)
        m_grid->setColumnKind(int(i) + 1, m_page.columns[i].kind);
    connect(controls.print, &QPushButton::clicked, this, &GridPage::printPreview);
    connect(controls.exportButton, &QPushButton::clicked, this, &GridPage::exportToSpreadsheet);
}

std::shared_ptr<SqlConnection> GridPage::database() const {
    // A page without a source reads as having no database; every caller then shows nothing.
    return m_database ? m_database() : nullptr;
}

void GridPage::layoutGrid() {
    const int columns = int(m_page.columns.size()) + 1;
    m_grid->setHeaderStyle({0, 0, 0, columns - 1});
    m_grid->setCellText(0, 0, QStringLiteral("编号"));
    m_grid->setColumnWidth(0, m_page.numberWidth);
    for (int c = 1; c < columns; ++c) {
        // Grid column c shows description column c - 1.
        const GridPageColumn& column = m_page.columns[size_t(c - 1)];
        m_grid->setCellText(0, c, column.header);
        m_grid->setColumnWidth(c, column.width);
    }
}

QString GridPage::selectSql(const QString& where) const {
    QStringList fields;
    for (const GridPageColumn& column : m_page.columns)
        fields << quoted(column.field);
    // Fields are quoted as identifiers, but table and where go in as given. For example, columns a
    // and b of t with where "x = ?" give SELECT "a", "b" FROM t WHERE x = ? ORDER BY rowid.
    QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  m_page.table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql + QStringLiteral(" ORDER BY rowid");
}

int GridPage::fillRows(const QString& where, const QVariantList& params) {
    const auto db = database();
    m_grid->setRowCount(1);
    m_grid->clear();
    // Rows are reserved only on an unfiltered load: the table's count plus 2, for the header and
    // totals rows.
    if (db && where.isEmpty())
        m_grid->reserveRows(db->scalar(QStringLiteral("SELECT count(*) FROM ") + m_page.table).toInt() + 2);
    layoutGrid();
    // Without a database the grid keeps only its header, and the count is 0.
    if (!db)
        return 0;
    const QString zeroText = zeroDayText();
    const auto& columns = m_page.columns;
    DayTextCache days;
    int count = 0;
    db->forEach(selectSql(where), params, [&](const SqlConnection::Row& row) {
        const int r = m_grid->appendRow();
        // The running number counts shown rows from 1, whatever the rowid.
        m_grid->setCellNumber(r, 0, ++count);
        // Row field i is column i, because selectSql lists the fields in column order.
        for (int i = 0; i < int(columns.size()); ++i) {
            const GridPageColumn& column = columns[size_t(i)];
            switch (column.source) {
            case GridPageColumn::Text:
                m_grid->setCellText(r, i + 1, row.text(i));
                break;
            case GridPageColumn::Number:
                m_grid->setCellNumber(r, i + 1, row.number(i));
                break;
            case GridPageColumn::Day: {
                const QString& text = days.text(row.text(i));
                m_grid->setCellText(r, i + 1,
                                    !column.zeroDateText.isEmpty() && text == zeroText ? column.zeroDateText
                                                                                       : text);
                break;
            }
            }
        }
    });
    return count;
}

void GridPage::appendTotals() {
    // The row count is taken before the totals row is added, so sums run over records 1 to rows -
    // 1 only. Summed columns are grid indices, counting the number column.
    const int rows = m_grid->rowCount();
    const int totalsRow = m_grid->appendRow();
    m_grid->setCellText(totalsRow, 0, m_page.totalsCaption);
    for (int column : m_page.summedColumns) {
        double sum = 0;
        for (int r = 1; r < rows; ++r)
            sum += m_grid->cellNumber(r, column);
        m_grid->setCellText(totalsRow, column, numberText(sum));
    }
}

void GridPage::showTotals(int count) {
    m_countLabel->setText(m_page.countPrefix + QString::number(count) + m_page.countUnit);
    // The totals row is the last row, as appendTotals leaves it. Labels pair with the
    // description's totals by index, up to the shorter list.
    const int totalsRow = m_grid->rowCount() - 1;
    for (size_t i = 0; i < m_page.totals.size() && i < m_totalLabels.size(); ++i) {
        const GridPageLabel& label = m_page.totals[i];
        m_totalLabels[i]->setText(label.prefix + plainCellText(*m_grid, totalsRow, label.column) +
                                  label.unit);
    }
}

int GridPage::fillWithTotals(const QString& where, const QVariantList& params) {
    int count = 0;
    {
        // The GridUpdate ends before the labels are set.
        GridUpdate update(m_grid);
        count = fillRows(where, params);
        appendTotals();
    }
    showTotals(count);
    return count;
}

bool GridPage::anyRecord(const QString& where, const QVariantList& params) const {
    const auto db = database();
    // where must not be empty here. isValid is true only if a row came back.
    return db && db->scalar(QStringLiteral("SELECT 1 FROM ") + m_page.table + QStringLiteral(" WHERE ") +
                                where + QStringLiteral(" LIMIT 1"),
                            params)
                     .isValid();
}

void GridPage::printPreview() {
    printGridPreview(m_grid, m_page.title, QStringLiteral("宋体"), m_window);
}

void GridPage::exportToSpreadsheet() {
    exportGridToSpreadsheet(*m_grid, backOfficeExportUse(m_page.title));
}
