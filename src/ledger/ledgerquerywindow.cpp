/*
 * Runs one query window for either the purchase or the return book. setUpQuery stores the book's
 * texts and controls, builds a GridPage on that book's grid and connects the combo and buttons.
 * Picking or finding a supplier sets m_supplier and, unless one-supplier mode is checked, lists
 * all its records. queryByDate lists a date range through listDateRange, which keeps the current
 * listing when the range has no record.
 */
#include "ledger/ledgerquerywindow.h"

#include "ledger/ledgergridstore.h"
#include "ledger/ledgerkit.h"
#include "ledger/suppliercombo.h"
#include "platform/seams.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

const LedgerQueryTexts& purchaseQuery() {
    static const LedgerQueryTexts texts{
        LedgerBook::Purchases,
        QStringLiteral("进货查询"),
        QStringLiteral("没有查询到相对应的进货数据！"),
    };
    return texts;
}

const LedgerQueryTexts& returnQuery() {
    static const LedgerQueryTexts texts{
        LedgerBook::Returns,
        QStringLiteral("退货查询"),
        QStringLiteral("没有查询到相对应的退货数据！"),
    };
    return texts;
}

void LedgerQueryWindow::setUpQuery(const LedgerQueryTexts& texts, const LedgerQueryControls& controls) {
    // Only a pointer is kept, so the texts must outlive the window, as the static ones here do.
    m_texts = &texts;
    m_controls = controls;
    turnOffAutoDefault(this);
    showPlainText(this);
    setUpDateBox(m_controls.start);
    setUpDateBox(m_controls.end);
    m_page = new GridPage(ledgerQueryGridSource(texts.book), controls.grid, this);
    connect(m_controls.combo, &SupplierCombo::supplierPicked, this, &LedgerQueryWindow::supplierPicked);
    connect(m_controls.combo, &SupplierCombo::typedText, this,
            &LedgerQueryWindow::findSupplierByMnemonicPrefix);
    connect(m_controls.query, &QPushButton::clicked, this, &LedgerQueryWindow::queryByDate);
    connect(m_controls.back, &QPushButton::clicked, this, &LedgerQueryWindow::backToStart);
    m_controls.combo->fillWithSuppliers();
    resetListing();
}

void LedgerQueryWindow::resetListing() {
    GridUpdate update(m_controls.grid.grid);
    m_page->fillRows(noLedgerRecords());
    m_page->appendCaptionRow();
}

void LedgerQueryWindow::listSupplierRecords() {
    const RowFilter filter = recordsOfSupplier(m_texts->book, m_supplier);
    m_page->fillWithTotals(filter);
}

void LedgerQueryWindow::showSupplier(const QString& name) {
    m_supplier = name;
    m_controls.supplier->setText(name);
}

void LedgerQueryWindow::supplierPicked(const QString& name) {
    showSupplier(name);
    // With one-supplier mode checked, picking only sets the supplier; its records wait for "查询".
    if (!m_controls.oneSupplier->isChecked())
        listSupplierRecords();
}

void LedgerQueryWindow::findSupplierByMnemonicPrefix(const QString& text) {
    const SupplierLookup found = supplierByMnemonicPrefix(text);
    if (!found.row) {
        showMessage(QStringLiteral("没有查到相对应的数据！请核对后重新查询"),
                    QStringLiteral("供货商名称查询"));
        showSupplier(QString());
        return;
    }
    showSupplier(found.row->name);
    if (!m_controls.oneSupplier->isChecked())
        listSupplierRecords();
    // With an empty text, a found supplier may still be listed, and the supplier in force is then
    // cleared.
    if (text.isEmpty())
        showSupplier(QString());
}

bool LedgerQueryWindow::listDateRange(const RowFilter& filter) {
    if (!m_page->anyRecord(filter)) {
        showMessage(m_texts->noRecords, m_texts->title);
        return false;
    }
    m_page->fillWithTotals(filter);
    return true;
}

void LedgerQueryWindow::queryByDate() {
    const QDate start = m_controls.start->date();
    const QDate end = m_controls.end->date();
    // A start after the end is refused; the same day for both is a valid range.
    if (start > end) {
        showMessage(QStringLiteral("查询的结束时间不能小于开始查询时间！"), m_texts->title);
        return;
    }
    if (m_controls.allSuppliers->isChecked()) {
        m_controls.combo->setTypedText(QString());
        listDateRange(recordsBetween(m_texts->book, start, end));
    }
    // This is not an else: with both boxes checked both listings run, and the one-supplier
    // listing, run last, is the one that stays.
    if (m_controls.oneSupplier->isChecked()) {
        if (m_controls.combo->currentText().isEmpty()) {
            showMessage(QStringLiteral("请选择供货商"), m_texts->title);
            return;
        }
        // Uses m_supplier, the supplier last picked or found, not the combo's text.
        listDateRange(recordsOfSupplierBetween(m_texts->book, start, end, m_supplier));
    }
}

void LedgerQueryWindow::backToStart() {
    resetListing();
    m_controls.combo->setTypedText(QString());
    showSupplier(QString());
}
