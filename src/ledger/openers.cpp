#include "ledger/openers.h"

void openLedgerLoginWindow(QWidget*) {}
