#pragma once
// The purchase and the return query windows: one window driven by the
// book it lists, whose grid the ledger's store gives. It lists the records of a supplier picked or
// found by the first pinyin letters, or of a date range for all suppliers
// or for the supplier in force, always with a "统计" row and two labels,
// and exports and prints the listing. It only reads.
#include "ledger/ledgerstore.h"
#include "platform/ui/fixeddialog.h"
#include "platform/ui/gridpage.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class SupplierCombo;

// Which records a query window lists (its grid: ledgerQueryGridSource) and
// what it says.
struct LedgerQueryTexts {
    LedgerBook book;
    QString title;     // of the query's messages
    QString noRecords; // a date query that finds nothing
};

const LedgerQueryTexts& purchaseQuery();
const LedgerQueryTexts& returnQuery();

struct LedgerQueryControls {
    GridPageControls grid;
    QCheckBox* allSuppliers = nullptr;
    QCheckBox* oneSupplier = nullptr;
    QDateEdit* start = nullptr;
    QDateEdit* end = nullptr;
    QPushButton* query = nullptr;
    QPushButton* back = nullptr;
    SupplierCombo* combo = nullptr;
    QLabel* supplier = nullptr; // shows the supplier in force
};

class LedgerQueryWindow : public FixedDialog {
    Q_OBJECT
public:
    // The header row, the "统计" row under it, nothing listed.
    void resetListing();
    // Every record of the supplier in force, of every date.
    void listSupplierRecords();
    // The first supplier whose mnemonic begins with the combo's text.
    void findSupplierByMnemonicPrefix(const QString& text);
    void supplierPicked(const QString& name);
    // "查询": the date range, for all suppliers or the one in force.
    void queryByDate();
    // "返回".
    void backToStart();

protected:
    explicit LedgerQueryWindow(QWidget* parent) : FixedDialog(parent) {}
    void setUpQuery(const LedgerQueryTexts& texts, const LedgerQueryControls& controls);

private:
    // True when something was listed; else the message, the listing kept.
    bool listDateRange(const RowFilter& filter);
    void showSupplier(const QString& name);

    const LedgerQueryTexts* m_texts = nullptr;
    LedgerQueryControls m_controls;
    GridPage* m_page = nullptr;
    QString m_supplier; // in force; the label shows it
};
