/*
 * Builds the lock dialog over the sidebar, and only the current operator's password opens it. A
 * counter local to this file goes up in the constructor and down in the destructor, so isOpen
 * tells whether any lock exists. unlockScreen sets m_unlocked before accept. Until then closeEvent
 * refuses every close and reject does nothing, so Escape cannot dismiss it.
 */
#include "app/lockwindow.h"

#include "app/mainwindow.h"
#include "platform/seams.h"
#include "platform/ui/enterkey.h"
#include "services/operators.h"
#include "ui_lockwindow.h"

#include <QCloseEvent>
#include <QStyle>

namespace {
// Counts live LockWindow objects, not shown ones: a lock that is built but not yet executed
// already counts.
int g_openLocks = 0;
}

LockWindow::LockWindow(MainWindow* sidebar) : QDialog(sidebar), ui(new Ui::LockWindow) {
    ui->setupUi(this);
    setFixedSize(size());
    // Nothing else of the program takes input while it is open.
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    ui->图片框锁->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    connect(ui->按钮解除锁定, &QPushButton::clicked, this, &LockWindow::unlockScreen);
    onEnterKey(ui->编辑框输入操作员密码, [this] { unlockScreen(); });
    ++g_openLocks;
    placeLockWindow();
}

LockWindow::~LockWindow() {
    --g_openLocks;
    delete ui;
}

bool LockWindow::isOpen() {
    return g_openLocks > 0;
}

// With no parent the window keeps its place. Otherwise x is the sidebar's x plus 10 and y is half
// the sidebar's height, whatever the sidebar's own y; a 579-high sidebar at x 100 gives (110,
// 289).
void LockWindow::placeLockWindow() {
    if (const QWidget* sidebar = parentWidget())
        move(sidebar->x() + 10, sidebar->height() / 2);
}

void LockWindow::unlockScreen() {
    const QString typed = ui->编辑框输入操作员密码->text();
    // An empty entry is answered at once, before any password check.
    if (typed.isEmpty()) {
        showMessage(QStringLiteral("请输入操作员密码"), QStringLiteral("锁定窗口"), MsgIcon::Information);
        return;
    }
    if (!checkCurrentOperatorPassword(typed)) {
        showMessage(QStringLiteral("操作员密码错误！请核对后重新输入"), QStringLiteral("锁定窗口"),
                    MsgIcon::Information);
        return;
    }
    m_unlocked = true;
    accept();
}

// Escape and the close button do not open the lock.
void LockWindow::reject() {}

void LockWindow::closeEvent(QCloseEvent* event) {
    if (!m_unlocked)
        event->ignore();
}
