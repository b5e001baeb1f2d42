/*
 * Fills the grid of one table from its store and keeps it in step with that store. The constructor
 * sizes the grid from the description and wires the print and export buttons. Each listing empties
 * the grid to its header row, then inserts the keyed rows the store gives; the store reads each
 * row's cells only when the row is shown. fillWithTotals adds a totals row and sets the labels in
 * one grid update. The page remembers which fill ran and with which filter, so that when the store
 * reports the table emptied, it lists again the same way.
 */
#include "platform/ui/gridpage.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/gridprint.h"
#include "platform/ui/gridtexts.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

GridPage::GridPage(GridPageSource source, GridPageControls controls, QWidget* window)
    : QObject(window), m_page(*source.description), m_rows(std::move(source.rows)), m_grid(controls.grid),
      m_countLabel(controls.countLabel), m_totalLabels(std::move(controls.totalLabels)), m_window(window) {
    // Column 0 holds the running number, so the grid has one column more than the description:
    // three described columns give grid columns 0..3.
    m_grid->setColumnCount(int(m_page.columns.size()) + 1);
    m_grid->setRowCount(1);
    layoutGrid();
    for (size_t i = 0; i < m_page.columns.size(); ++i)
        m_grid->setColumnKind(int(i) + 1, m_page.columns[i].kind);
    connect(controls.print, &QPushButton::clicked, this, &GridPage::printPreview);
    connect(controls.exportButton, &QPushButton::clicked, this, &GridPage::exportToSpreadsheet);
}

void GridPage::layoutGrid() {
    const int columns = int(m_page.columns.size()) + 1;
    // The header style covers row 0 from column 0 through the last column.
    m_grid->setHeaderStyle({0, 0, 0, columns - 1});
    m_grid->setCellText(0, 0, QStringLiteral("编号"));
    m_grid->setColumnWidth(0, m_page.numberWidth);
    for (int c = 1; c < columns; ++c) {
        const GridPageColumn& column = m_page.columns[size_t(c - 1)];
        m_grid->setCellText(0, c, column.header);
        m_grid->setColumnWidth(c, column.width);
    }
}

// Records the plain fill so that listAgain repeats this kind of listing.
int GridPage::fillRows(const RowFilter& filter) {
    m_fill = Fill::Rows;
    return listRows(filter, nullptr);
}

int GridPage::listRows(const RowFilter& filter, std::vector<double>* totals) {
    // The old listing goes before the new one is read.
    m_filter = filter;
    // Zeroed before the read, so a listing that returns early (no database, failed read) leaves
    // m_listed at 0, and listAgain then does nothing.
    m_listed = 0;
    m_grid->setRowCount(1);
    m_grid->clear();
    layoutGrid();
    // The keys only; each record is read when its row is shown or read.
    GridListing listed = m_rows->list(filter, totals != nullptr);
    // Taken before the state is checked, so the totals row still gets whatever the store returned
    // when there is no database.
    if (totals)
        *totals = std::move(listed.totals);
    if (listed.state == GridListing::State::NoDatabase)
        return 0;
    if (listed.state == GridListing::State::Failed) {
        // An unreadable table is no empty one.
        showMessage(QStringLiteral("数据库连接失败！"), m_page.title, MsgIcon::Warning);
        return 0;
    }
    const int count = int(listed.keys.size());
    // The emptied callback can outlive the page; the QPointer makes it do nothing once the page is
    // gone.
    const QPointer<GridPage> page(this);
    const auto emptied = [page] {
        if (page)
            page->listAgain();
    };
    m_grid->insertKeyedRows(1, std::move(listed.keys),
                            m_rows->cells(
                                1, [this] { dropUnreadableRows(); }, emptied));
    // Set only after the rows are in the grid.
    m_listed = count;
    return count;
}

void GridPage::listAgain() {
    // A listing of no rows shows the empty table already, with what its
    // window put under it.
    if (m_listed == 0)
        return;
    // A copy, so the listing is not handed a reference to the member it overwrites.
    const RowFilter filter = m_filter;
    if (m_fill == Fill::WithTotals) {
        fillWithTotals(filter);
    } else {
        // fillWithTotals opens its own GridUpdate, so only the plain fill needs one here.
        GridUpdate update(m_grid);
        fillRows(filter);
    }
}

// Empty cells of a damaged file are no records: the listing goes, and the
// page says why once the paint that is reading the rows is over.
void GridPage::dropUnreadableRows() {
    // Several unreadable rows in one paint queue only one clear and one message; the flag is reset
    // inside the queued call.
    if (m_dropping)
        return;
    m_dropping = true;
    // Queued so that the grid is not cut down while its paint is still reading rows.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_grid->setRowCount(1);
            m_dropping = false;
            showMessage(QStringLiteral("数据库连接失败！"), m_page.title, MsgIcon::Warning);
        },
        Qt::QueuedConnection);
}

int GridPage::appendCaptionRow() {
    // Appended at the end, so after a listing it sits under the keyed rows.
    const int totalsRow = m_grid->appendRow();
    m_grid->setCellText(totalsRow, 0, m_page.totalsCaption);
    return totalsRow;
}

void GridPage::appendTotals(const std::vector<double>& totals) {
    const int totalsRow = appendCaptionRow();
    // totals[i] belongs to summedColumns[i], and the shorter of the two lists bounds the loop. An
    // empty totals vector leaves only the caption.
    for (size_t i = 0; i < totals.size() && i < m_page.summedColumns.size(); ++i)
        m_grid->setCellText(totalsRow, m_page.summedColumns[i], numberText(totals[i]));
}

void GridPage::showTotals(int count) {
    m_countLabel->setText(m_page.countPrefix + QString::number(count) + m_page.countUnit);
    // Takes the last grid row as the totals row, so it expects the totals or caption row to have
    // been appended after the listing.
    const int totalsRow = m_grid->rowCount() - 1;
    // Labels past the end of either list keep their text.
    for (size_t i = 0; i < m_page.totals.size() && i < m_totalLabels.size(); ++i) {
        const GridPageLabel& label = m_page.totals[i];
        m_totalLabels[i]->setText(label.prefix + plainCellText(*m_grid, totalsRow, label.column) +
                                  label.unit);
    }
}

int GridPage::fillWithTotals(const RowFilter& filter) {
    m_fill = Fill::WithTotals;
    int count = 0;
    {
        // Rows and totals row go in under one update, which ends before the labels read the totals
        // row.
        GridUpdate update(m_grid);
        // The keys and the totals from one pass over the table.
        std::vector<double> totals;
        // With no summed columns nothing is totalled, totals stays empty, and the totals row
        // carries only its caption.
        count = listRows(filter, m_page.summedColumns.empty() ? nullptr : &totals);
        appendTotals(totals);
    }
    showTotals(count);
    return count;
}

FindResult GridPage::anyRecord(const RowFilter& filter) const {
    const FindResult any = m_rows->any(filter);
    if (any.failed()) {
        showMessage(QStringLiteral("数据库连接失败！"), m_page.title, MsgIcon::Warning);
        // A failure is returned as Failed, so a caller never reads it as "none".
        return FindResult::State::Failed;
    }
    return any;
}

void GridPage::printPreview() {
    printGridPreview(m_grid, m_page.title, QStringLiteral("宋体"), m_window);
}

void GridPage::exportToSpreadsheet() {
    SpreadsheetExportUse use = backOfficeExportUse(m_page.title);
    // The description's texts replace the defaults only when exportText is non-empty; the failure
    // title then comes from the description even if it is empty.
    if (!m_page.exportText.isEmpty())
        use = {m_page.title, m_page.exportText, m_page.exportFailureTitle};
    exportGridToSpreadsheet(*m_grid, use);
}
