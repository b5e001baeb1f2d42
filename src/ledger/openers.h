#pragma once
// The purchase ledger, behind its own password, as the front desk opens it.
class QWidget;

void openLedgerLoginWindow(QWidget* parent);
