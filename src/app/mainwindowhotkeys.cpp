#include "app/mainwindowhotkeys.h"

#include "app/helpkeyswindow.h"
#include "app/lockwindow.h"
#include "app/mainwindow.h"
#include "backoffice/openers.h"
#include "ledger/openers.h"
#include "members/openers.h"
#include "platform/ui/globalhotkeys.h"
#include "sms/openers.h"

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

} // namespace

MainWindowHotkeys::MainWindowHotkeys(MainWindow* window) : QObject(window), m_window(window) {}

void MainWindowHotkeys::registerGlobalHotkeys() {
    HotkeyRegistrar& registrar = hotkeyRegistrar();
    for (size_t row = 0; row < m_hotkeyIds.size(); ++row)
        m_hotkeyIds[row] = registrar.registerHotkey(kHotkeys[row].modifier, kHotkeys[row].keyCode);
    connect(&registrar, &HotkeyRegistrar::pressed, this, &MainWindowHotkeys::dispatchHotkey,
            Qt::UniqueConnection);
}

void MainWindowHotkeys::dispatchHotkey(int identifier) {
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

void MainWindowHotkeys::runHotkeyAction(int row) {
    // The same openers as the sidebar's buttons, modal or not as they are.
    switch (row) {
    case 0:
        openAddMemberWindow(m_window->desk(), m_window);
        break;
    case 1:
        openReturnCardWindow(m_window->desk(), m_window);
        break;
    case 2:
        openReportLossWindow(m_window);
        break;
    case 3:
        openReplaceCardWindow(m_window->desk(), m_window);
        break;
    case 4:
        openEditMemberWindow(m_window->desk(), m_window);
        break;
    case 5:
        openBirthdayQueryWindow(m_window->desk(), m_window);
        break;
    case 6:
        quickBackup(m_window);
        break;
    case 7:
        openAdminLoginWindow(m_window);
        break;
    case 8:
        m_window->openLockWindow();
        break;
    case 9:
        quickMailUpload(m_window);
        break;
    case 10:
        openLedgerLoginWindow(m_window);
        break;
    case 11:
        openSmsPlatformWindow(m_window->desk(), m_window);
        break;
    case 12:
        openHelpKeysWindow(false);
        break;
    default:
        break;
    }
}

void MainWindowHotkeys::openHelpKeysWindow(bool modal) {
    if (modal) {
        HelpKeysWindow help(m_window);
        help.exec();
        return;
    }
    // One modeless table at a time: Tab again brings it to the front.
    if (!m_helpKeys) {
        m_helpKeys = new HelpKeysWindow(m_window);
        m_helpKeys->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_helpKeys->show();
    m_helpKeys->raise();
    m_helpKeys->activateWindow();
}
