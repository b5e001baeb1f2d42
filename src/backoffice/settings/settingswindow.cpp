#include "backoffice/settings/settingswindow.h"

#include "backoffice/settings/settingsboxes.h"
#include "services/frontdesk.h"
#include "services/memberdatabase.h"
#include "services/settingsstore.h"
#include "ui_settingswindow.h"

#include <QTabBar>

DatabaseHandle* settingsDatabase() {
    FrontDesk* desk = frontDesk();
    return desk && openMemberDatabase(desk->外部数据库1) ? &desk->外部数据库1 : nullptr;
}

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent), ui(new Ui::SettingsWindow) {
    ui->setupUi(this);
    setUpFunctionPage();
    setUpOperatorPage();
    setUpBackupPage();
    setUpClearingPage();
    setUpSmsPage();
    // All five captions stay whole: the tab widget alone would leave them scrolled.
    ui->高级选择夹1->setMinimumWidth(ui->高级选择夹1->tabBar()->sizeHint().width() + 2);

    ui->高级选择夹1->setCurrentIndex(FunctionPage);
    setFocus();
    const QString startWithDesktop = readSetting(Settings::StartWithWindows);
    ui->编辑框自动启动->setText(startWithDesktop);
    ui->选择框随机启动->setChecked(startWithDesktop == QStringLiteral("是"));
    if (settingExists(Settings::BackupPath))
        ui->编辑框恢复数据路径->setText(readSetting(Settings::BackupPath));
    loadDiscountList();
    loadOperatorNames();
}

SettingsWindow::~SettingsWindow() {
    delete ui;
}
