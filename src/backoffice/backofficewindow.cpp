#include "backoffice/backofficewindow.h"

#include "app/mainwindow.h"
#include "platform/seams.h"
#include "ui_backofficewindow.h"


BackOfficeWindow::BackOfficeWindow(QWidget* parent) : QDialog(parent), ui(new Ui::BackOfficeWindow) {
    ui->setupUi(this);
    if (MainWindow* main = mainWindow())
        main->hide();
}

BackOfficeWindow::~BackOfficeWindow() { delete ui; }

void BackOfficeWindow::done(int result) {
    QDialog::done(result);
    appProcess().exitProgram(0);
}
