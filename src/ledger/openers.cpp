#include "ledger/openers.h"

void openLedgerLoginWindow(QWidget*) {}
void openPurchaseLedgerWindow(QWidget*) {}
