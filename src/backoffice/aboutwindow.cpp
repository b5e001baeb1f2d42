/*
 * Builds the about dialog from its form, with the label shown as plain text and a 96-pixel glyph
 * picture.
 */
#include "backoffice/aboutwindow.h"

#include "platform/ui/glyphicon.h"
#include "ui_aboutwindow.h"

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent), ui(new Ui::AboutWindow) {
    ui->setupUi(this);
    ui->标签关于->setTextFormat(Qt::PlainText);
    ui->图片框关于->setPixmap(glyphIcon(QStringLiteral("会"), QColor(0x2a, 0x7a, 0xb8), 96).pixmap(96, 96));
}

AboutWindow::~AboutWindow() {
    delete ui;
}
