/*
 * A PasswordGateWindow built with its own label name, prompt text and openOperationLogWindow.
 */
#include "members/adminloginwindow.h"

#include "members/openers.h"

AdminLoginWindow::AdminLoginWindow(QWidget* parent)
    : PasswordGateWindow(parent, QStringLiteral("透明标签2"), QStringLiteral("查看操作记录信息："),
                         openOperationLogWindow) {}
