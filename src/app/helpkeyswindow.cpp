/*
 * Builds the fixed 380×266 key table dialog from its form, without the title bar's help button.
 */
#include "app/helpkeyswindow.h"

#include "ui_helpkeyswindow.h"

HelpKeysWindow::HelpKeysWindow(QWidget* parent) : QDialog(parent), ui(new Ui::HelpKeysWindow) {
    ui->setupUi(this);
    setFixedSize(380, 266);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

HelpKeysWindow::~HelpKeysWindow() {
    delete ui;
}
