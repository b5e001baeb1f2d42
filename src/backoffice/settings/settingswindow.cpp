#include "backoffice/settings/settingswindow.h"

#include "ui_settingswindow.h"

#include <QTabBar>

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent), ui(new Ui::SettingsWindow) {
    ui->setupUi(this);
    // All five captions stay whole: the tab widget alone would leave them scrolled.
    ui->高级选择夹1->setMinimumWidth(ui->高级选择夹1->tabBar()->sizeHint().width() + 2);

    ui->高级选择夹1->setCurrentIndex(FunctionPage);
    setFocus();
    ui->页功能项设置->showStartWithDesktop();
    ui->页备份恢复设置->showBackupPath();
    ui->页功能项设置->loadDiscountList();
    ui->页用户设置->loadOperatorNames();
}

SettingsWindow::~SettingsWindow() {
    delete ui;
}
