#include "ledger/openers.h"

#include "ledger/purchaseledgerwindow.h"

void openLedgerLoginWindow(QWidget*) {}

void openPurchaseLedgerWindow(QWidget* parent) {
    PurchaseLedgerWindow::open(parent);
}
