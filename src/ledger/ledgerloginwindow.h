#pragma once
// The gate in front of the purchase ledger, as the front desk opens it.
#include "members/passwordgatewindow.h"

class LedgerLoginWindow : public PasswordGateWindow {
    Q_OBJECT
public:
    explicit LedgerLoginWindow(QWidget* parent = nullptr);
};
