#pragma once
// "进货账本": every supplier with its money position, a totals row and five
// total labels, a search by pinyin initials, export and print, and the menus
// of the supplier, purchase, return and query windows.
#include "platform/formaccess.h"

#include <QMainWindow>

namespace Ui {
class PurchaseLedgerWindow;
}

class GridPage;

class PurchaseLedgerWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit PurchaseLedgerWindow(QWidget* parent = nullptr);
    ~PurchaseLedgerWindow() override;

    // The one ledger: made as a window of parent when none is open, then raised.
    static PurchaseLedgerWindow* open(QWidget* parent);
    // The open ledger, null when there is none.
    static PurchaseLedgerWindow* current();
    // Full load of the ledger open now after a change of suppliers; nothing
    // when none is open.
    static void reloadIfOpen();

    // Every supplier in stored order, the totals row and the total labels.
    void loadSupplierGrid();
    void setSupplierGridHeader();
    // The suppliers whose mnemonic contains the search box's text, without totals.
    void searchSuppliers();

private:
    template <class> friend struct FormAccess;
    Ui::PurchaseLedgerWindow* ui;

    void connectMenus();
    template <class W> void openModal();

    GridPage* m_page = nullptr;
};
