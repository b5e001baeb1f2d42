#include "ledger/openers.h"

#include "ledger/ledgerloginwindow.h"
#include "ledger/purchaseledgerwindow.h"

void openLedgerLoginWindow(QWidget* parent) {
    // Not modal: the front desk stays usable while the gate waits.
    auto* gate = new LedgerLoginWindow(parent);
    gate->setAttribute(Qt::WA_DeleteOnClose);
    gate->show();
}

void openPurchaseLedgerWindow(QWidget* parent) {
    PurchaseLedgerWindow::open(parent);
}
