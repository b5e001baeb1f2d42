#include "ledger/openers.h"

#include "ledger/ledgerloginwindow.h"
#include "ledger/purchaseledgerwindow.h"
#include "platform/ui/modeless.h"

void openLedgerLoginWindow(QWidget* parent) {
    // Not modal: the front desk stays usable while the gate waits. F11 and
    // the sidebar's button bring a gate already shown to the front.
    static QPointer<LedgerLoginWindow> gate;
    showModeless(gate, parent);
}

void openPurchaseLedgerWindow(QWidget* parent) {
    PurchaseLedgerWindow::open(parent);
}
