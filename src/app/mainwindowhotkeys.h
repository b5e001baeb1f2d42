#pragma once
// The front desk's global hotkeys: registers them once the desk is up and
// runs, for a pressed key, the action it was given for that key.
#include <QObject>

#include <array>
#include <functional>

class MainWindowHotkeys : public QObject {
    Q_OBJECT
public:
    // One action per key, in the order of the key table: F1 to F11,
    // Ctrl+F1, Tab.
    using Actions = std::array<std::function<void()>, 13>;

    explicit MainWindowHotkeys(Actions actions, QObject* parent = nullptr);

    void registerGlobalHotkeys();
    // Runs the action of the hotkey with that identifier; nothing while the
    // screen is locked or for an identifier not registered.
    void dispatchHotkey(int identifier);

private:
    Actions m_actions;
    std::array<int, 13> m_hotkeyIds{}; // 0: the key was refused
};
