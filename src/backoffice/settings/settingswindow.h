#pragma once
// The super administrator's settings: function options and discounts,
// operator accounts, backup and restore, the clearing of tables and the SMS
// account. A modeless child of the back office; each page is a class of its
// own over the controls of this window's form.
#include <QDialog>

#include <memory>

namespace Ui {
class SettingsWindow;
}

class FunctionSettingsPage;
class OperatorSettingsPage;
class BackupSettingsPage;
class ClearingSettingsPage;
class SmsSettingsPage;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { FunctionPage = 0, OperatorPage = 1, BackupPage = 2, ClearingPage = 3, SmsPage = 4 };

    explicit SettingsWindow(QWidget* parent = nullptr);
    ~SettingsWindow() override;

    Ui::SettingsWindow* ui;

private:
    // The pages in the order of their tabs.
    std::unique_ptr<FunctionSettingsPage> m_functions;
    std::unique_ptr<OperatorSettingsPage> m_operators;
    std::unique_ptr<BackupSettingsPage> m_backup;
    std::unique_ptr<ClearingSettingsPage> m_clearing;
    std::unique_ptr<SmsSettingsPage> m_sms;
};
