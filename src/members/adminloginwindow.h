#pragma once
// The gate in front of the operation log.
#include "members/passwordgatewindow.h"

class AdminLoginWindow : public PasswordGateWindow {
    Q_OBJECT
public:
    explicit AdminLoginWindow(QWidget* parent = nullptr);
};
