#pragma once
// The front desk's global hotkeys: registers them once the desk is up and
// runs, for a pressed key, the action it was given for that key.
#include <QObject>

#include <array>
#include <functional>

class MainWindowHotkeys : public QObject {
    Q_OBJECT
public:
    // The keys in the order of the key table; each is the index of its action.
    enum Key { F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, CtrlF1, Tab, KeyCount };
    // One action per key.
    using Actions = std::array<std::function<void()>, KeyCount>;

    explicit MainWindowHotkeys(Actions actions, QObject* parent = nullptr);

    void registerGlobalHotkeys();
    // Runs the action of the hotkey with that identifier; nothing while the
    // screen is locked or for an identifier not registered.
    void dispatchHotkey(int identifier);

private:
    Actions m_actions;
    std::array<int, KeyCount> m_hotkeyIds{}; // 0: the key was refused
};
