#pragma once
// The purchase ledger, behind its own password, as the front desk opens it.
class QWidget;

void openLedgerLoginWindow(QWidget* parent);
// The ledger itself, not modal and without a password (the back office and
// the gate open it); one at a time, a second opening raises it.
void openPurchaseLedgerWindow(QWidget* parent);
