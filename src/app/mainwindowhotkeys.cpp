/*
 * Keeps one constant table that ties each hotkey to its modifier, key code and an action on the
 * sidebar, and checks at compile time that the table's order matches the Key enum.
 * registerGlobalHotkeys registers every row with the shared registrar and stores the identifier it
 * hands back under that row's key. dispatchHotkey maps a pressed identifier back to its row. run
 * indexes the table directly, so a button and its key run the same action.
 */
#include "app/mainwindowhotkeys.h"

#include "app/lockwindow.h"
#include "app/mainwindow.h"
#include "backoffice/openers.h"
#include "ledger/openers.h"
#include "members/openers.h"
#include "platform/ui/globalhotkeys.h"
#include "sms/openers.h"

#include <iterator>

namespace {

// One row of the table; the action is a plain function pointer so that the whole table can stay
// constexpr.
struct Hotkey {
    MainWindowHotkeys::Key key;
    HotkeyModifier modifier;
    int keyCode;
    void (*action)(MainWindow& sidebar);
};

using Key = MainWindowHotkeys::Key;
constexpr HotkeyModifier None = HotkeyModifier::None;

// The same openers as the sidebar's buttons where a button has one, modal
// or not as they are; the backup, mail and help buttons open otherwise
// than F7, F10 and Tab do.
constexpr Hotkey kHotkeys[] = {
    {Key::F1, None, 112, [](MainWindow& w) { openAddMemberWindow(w.desk(), &w); }},
    {Key::F2, None, 113, [](MainWindow& w) { openReturnCardWindow(w.desk(), &w); }},
    {Key::F3, None, 114, [](MainWindow& w) { openReportLossWindow(&w); }},
    {Key::F4, None, 115, [](MainWindow& w) { openReplaceCardWindow(w.desk(), &w); }},
    {Key::F5, None, 116, [](MainWindow& w) { openEditMemberWindow(w.desk(), &w); }},
    {Key::F6, None, 117, [](MainWindow& w) { openBirthdayQueryWindow(w.desk(), &w); }},
    {Key::F7, None, 118, [](MainWindow& w) { quickBackup(&w); }},
    {Key::F8, None, 119, [](MainWindow& w) { openAdminLoginWindow(&w); }},
    {Key::F9, None, 120, [](MainWindow& w) { w.openLockWindow(); }},
    {Key::F10, None, 121, [](MainWindow& w) { quickMailUpload(&w); }},
    {Key::F11, None, 122, [](MainWindow& w) { openLedgerLoginWindow(&w); }},
    {Key::CtrlF1, HotkeyModifier::Ctrl, 112, [](MainWindow& w) { openSmsPlatformWindow(w.desk(), &w); }},
    {Key::Tab, None, 9, [](MainWindow& w) { w.openHelpKeysWindow(false); }},
};

constexpr bool everyKeyHasItsRow() {
    if (std::size(kHotkeys) != size_t(MainWindowHotkeys::KeyCount))
        return false;
    for (size_t row = 0; row < std::size(kHotkeys); ++row)
        if (size_t(kHotkeys[row].key) != row || !kHotkeys[row].action)
            return false;
    return true;
}
// Stops the build when a row is missing, out of place or has no action: run and dispatchHotkey
// look rows up by Key, so the row for F3 must sit at index 3.
static_assert(everyKeyHasItsRow(), "each Key needs its row, at its own index, with an action");

} // namespace

MainWindowHotkeys::MainWindowHotkeys(MainWindow& sidebar, QObject* parent)
    : QObject(parent), m_sidebar(sidebar) {}

void MainWindowHotkeys::run(Key key, MainWindow& sidebar) {
    // key must be below KeyCount; the static_assert ties that count to the table's size.
    kHotkeys[key].action(sidebar);
}

void MainWindowHotkeys::registerGlobalHotkeys() {
    HotkeyRegistrar& registrar = hotkeyRegistrar();
    for (const Hotkey& hotkey : kHotkeys)
        m_hotkeyIds[hotkey.key] = registrar.registerHotkey(hotkey.modifier, hotkey.keyCode);
    connect(&registrar, &HotkeyRegistrar::pressed, this, &MainWindowHotkeys::dispatchHotkey,
            Qt::UniqueConnection);
}

void MainWindowHotkeys::dispatchHotkey(int identifier) {
    // A refused key holds no identifier (0), so 0 must match nothing.
    if (LockWindow::isOpen() || identifier <= 0)
        return;
    for (const Hotkey& hotkey : kHotkeys) {
        if (m_hotkeyIds[hotkey.key] == identifier) {
            hotkey.action(m_sidebar);
            return;
        }
    }
}
