#include "backoffice/settings/settingswindow.h"

#include "backoffice/settings/backuppage.h"
#include "backoffice/settings/clearingpage.h"
#include "backoffice/settings/functionpage.h"
#include "backoffice/settings/operatorpage.h"
#include "backoffice/settings/settingsboxes.h"
#include "backoffice/settings/smspage.h"
#include "services/frontdesk.h"
#include "ui_settingswindow.h"

#include <QTabBar>

DatabaseHandle* settingsDatabase() {
    FrontDesk* desk = frontDesk();
    return desk ? desk->openedHandle() : nullptr;
}

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent), ui(new Ui::SettingsWindow) {
    ui->setupUi(this);
    m_functions = std::make_unique<FunctionSettingsPage>(ui);
    m_operators = std::make_unique<OperatorSettingsPage>(ui);
    m_backup = std::make_unique<BackupSettingsPage>(ui);
    m_clearing = std::make_unique<ClearingSettingsPage>(ui);
    m_sms = std::make_unique<SmsSettingsPage>(ui);
    // All five captions stay whole: the tab widget alone would leave them scrolled.
    ui->高级选择夹1->setMinimumWidth(ui->高级选择夹1->tabBar()->sizeHint().width() + 2);

    ui->高级选择夹1->setCurrentIndex(FunctionPage);
    setFocus();
    m_functions->showStartWithDesktop();
    m_backup->showBackupPath();
    m_functions->loadDiscountList();
    m_operators->loadOperatorNames();
}

SettingsWindow::~SettingsWindow() {
    delete ui;
}
