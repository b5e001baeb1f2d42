// Global hotkeys, edge docking and the birthday reminder.
#include "app/helpkeyswindow.h"
#include "app/lockwindow.h"
#include "app/mainwindow.h"
#include "backoffice/openers.h"
#include "ledger/openers.h"
#include "members/openers.h"
#include "platform/ui/globalhotkeys.h"
#include "platform/ui/qtseams.h"
#include "sms/openers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

struct HotkeyKey {
    HotkeyModifier modifier;
    int keyCode;
};

// Registered in this order, and compared in it when a key is pressed; the
// actions are in runHotkeyAction under the same row numbers.
constexpr HotkeyKey kHotkeys[13] = {
    {HotkeyModifier::None, 112}, // F1
    {HotkeyModifier::None, 113}, // F2
    {HotkeyModifier::None, 114}, // F3
    {HotkeyModifier::None, 115}, // F4
    {HotkeyModifier::None, 116}, // F5
    {HotkeyModifier::None, 117}, // F6
    {HotkeyModifier::None, 118}, // F7
    {HotkeyModifier::None, 119}, // F8
    {HotkeyModifier::None, 120}, // F9
    {HotkeyModifier::None, 121}, // F10
    {HotkeyModifier::None, 122}, // F11
    {HotkeyModifier::Ctrl, 112}, // Ctrl+F1
    {HotkeyModifier::None, 9},   // Tab
};

int primaryScreenWidth() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

} // namespace

void MainWindow::registerGlobalHotkeys() {
    HotkeyRegistrar& registrar = hotkeyRegistrar();
    for (size_t row = 0; row < m_hotkeyIds.size(); ++row)
        m_hotkeyIds[row] = registrar.registerHotkey(kHotkeys[row].modifier, kHotkeys[row].keyCode);
    connect(&registrar, &HotkeyRegistrar::pressed, this, &MainWindow::dispatchHotkey, Qt::UniqueConnection);
}

void MainWindow::dispatchHotkey(int identifier) {
    // A refused key holds no identifier (0), so 0 must match nothing.
    if (LockWindow::isOpen() || identifier <= 0)
        return;
    for (size_t row = 0; row < m_hotkeyIds.size(); ++row) {
        if (m_hotkeyIds[row] == identifier) {
            runHotkeyAction(int(row));
            return;
        }
    }
}

void MainWindow::runHotkeyAction(int row) {
    // The same openers as the sidebar's buttons, modal or not as they are.
    switch (row) {
    case 0:
        openAddMemberWindow(this);
        break;
    case 1:
        openReturnCardWindow(this);
        break;
    case 2:
        openReportLossWindow(this);
        break;
    case 3:
        openReplaceCardWindow(this);
        break;
    case 4:
        openEditMemberWindow(this);
        break;
    case 5:
        openBirthdayQueryWindow(this);
        break;
    case 6:
        quickBackup(this);
        break;
    case 7:
        openAdminLoginWindow(this);
        break;
    case 8:
        openLockWindow();
        break;
    case 9:
        quickMailUpload(this);
        break;
    case 10:
        openLedgerLoginWindow(this);
        break;
    case 11:
        openSmsPlatformWindow(this);
        break;
    case 12:
        openHelpKeysWindow(false);
        break;
    default:
        break;
    }
}

void MainWindow::openHelpKeysWindow(bool modal) {
    if (modal) {
        HelpKeysWindow help(this);
        help.exec();
        return;
    }
    // One modeless table at a time: Tab again brings it to the front.
    if (!m_helpKeys) {
        m_helpKeys = new HelpKeysWindow(this);
        m_helpKeys->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_helpKeys->show();
    m_helpKeys->raise();
    m_helpKeys->activateWindow();
}

void MainWindow::setUpDocking() {
    // The watcher runs for the whole run, also during the login and in the tray.
    m_时钟1 = new QTimer(this);
    m_时钟1->setObjectName(QStringLiteral("时钟1"));
    m_时钟1->setInterval(400);
    connect(m_时钟1, &QTimer::timeout, this, [this] { watchEdgeDocking(primaryScreenWidth()); });
    m_时钟1->start();
    m_时钟2 = new QTimer(this);
    m_时钟2->setObjectName(QStringLiteral("时钟2"));
    connect(m_时钟2, &QTimer::timeout, this, [this] { slideDockedWindow(primaryScreenWidth()); });
}

void MainWindow::startSlide(int mode) {
    m_dockMode = mode;
    m_时钟2->start(10);
}

void MainWindow::watchEdgeDocking(int sw) {
    const int l = x(), t = y(), w = width(), h = height();
    const QPoint mouse = pointer().position();
    const int mx = mouse.x(), my = mouse.y();
    // A slide that is running keeps its timer but idles until a rule below
    // sets a mode again.
    m_dockMode = 0;
    if (t < 4) {
        if (t >= 5 - h && (mx > l + w || mx < l || my > t + h))
            startSlide(1);
        if (my <= 4 && mx > l && mx < l + w && t <= 0)
            startSlide(2);
        return;
    }
    if (l < 4) {
        if (mx > w + 4 || my > t + h || (my < t && l >= 0))
            startSlide(3);
        if (mx < 4 && my < t + h && my > t && l < 0)
            startSlide(4);
        return;
    }
    if (l >= sw - w - 4) {
        if (mx < sw - w + 4 || my > t + h || (my < t && l < sw - 4))
            startSlide(5);
        if (mx > sw - w + 4 && my < t + h && my > t && l > sw - w)
            startSlide(6);
    }
}

void MainWindow::slideDockedWindow(int sw) {
    const int l = x(), t = y(), w = width(), h = height();
    const QPoint mouse = pointer().position();
    const int mx = mouse.x(), my = mouse.y();
    // Each slid-away position leaves a 4-pixel strip on the screen.
    switch (m_dockMode) {
    case 1:
        if (t > 5 - h) {
            move(l, t - 20);
        } else {
            m_时钟2->stop();
            move(l, 4 - h);
        }
        break;
    case 2:
        if (t < -9) {
            move(l, t + 20);
        } else {
            m_时钟2->stop();
            move(l, 0);
        }
        break;
    case 3:
        if (l > 4 - w) {
            move(l - 20, t);
        } else {
            m_时钟2->stop();
            move(4 - w, t);
        }
        break;
    case 4:
        if (mx < 4 && my > t) {
            if (l >= 4) {
                m_时钟2->stop();
                move(0, t);
            } else {
                move(l + 20, t);
            }
        }
        break;
    case 5:
        if (l < sw - 4) {
            move(l + 20, t);
        } else {
            m_时钟2->stop();
            move(sw - 4, t);
        }
        break;
    case 6:
        if (mx > sw - 4 && my < t + h) {
            if (l > sw - w) {
                move(l - 20, t);
            } else {
                m_时钟2->stop();
                move(sw - w, t);
            }
        }
        break;
    default:
        break;
    }
}
