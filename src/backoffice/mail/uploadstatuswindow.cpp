/*
 * A frameless, topmost tool popup beside the sidebar that shows one line of upload status and
 * paints at once whenever the text changes.
 */
#include "backoffice/mail/uploadstatuswindow.h"

#include "platform/ui/glyphicon.h"
#include "ui_uploadstatuswindow.h"

#include <QCoreApplication>

UploadStatusWindow::UploadStatusWindow(QWidget* sidebar)
    : FixedDialog(sidebar), ui(new Ui::UploadStatusWindow) {
    setUpForm(ui);
    // Set after setUpForm, these flags replace the form's own window flags.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ui->图片框动画->setPixmap(glyphIcon(QStringLiteral("传"), QColor(0x2a, 0x7a, 0xb8), 40).pixmap(40, 40));
    if (sidebar)
        move(sidebar->x(), sidebar->height() - 255);
}

UploadStatusWindow::~UploadStatusWindow() = default;

void UploadStatusWindow::showStatus(const QString& text) {
    ui->透明标签上传状态->setText(text);
    show();
    repaint();
    // User input is left waiting, so clicks and keys are not handled during the blocking work that
    // follows.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
