#pragma once
// The super administrator's settings: function options and discounts,
// operator accounts, backup and restore, the clearing of tables and the SMS
// account. A modeless child of the back office; each tab is a page class
// with a form of its own.
#include "platform/formaccess.h"

#include <QDialog>

namespace Ui {
class SettingsWindow;
}

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { FunctionPage = 0, OperatorPage = 1, BackupPage = 2, ClearingPage = 3, SmsPage = 4 };

    explicit SettingsWindow(QWidget* parent = nullptr);
    ~SettingsWindow() override;

private:
    template <class> friend struct FormAccess;
    Ui::SettingsWindow* ui;
};
