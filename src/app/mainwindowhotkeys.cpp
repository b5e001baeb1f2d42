#include "app/mainwindowhotkeys.h"

#include "app/lockwindow.h"
#include "platform/ui/globalhotkeys.h"

namespace {

struct HotkeyKey {
    HotkeyModifier modifier;
    int keyCode;
};

// Registered in this order, and compared in it when a key is pressed; the
// actions come in the same order.
constexpr HotkeyKey kHotkeys[MainWindowHotkeys::KeyCount] = {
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

MainWindowHotkeys::MainWindowHotkeys(Actions actions, QObject* parent)
    : QObject(parent), m_actions(std::move(actions)) {}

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
            if (m_actions[row])
                m_actions[row]();
            return;
        }
    }
}
