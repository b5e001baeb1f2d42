#pragma once
// The front desk's global hotkeys: one table of the keys, how each is
// pressed and what it runs on the sidebar; registers them once the desk is
// up and runs, for a pressed key, its row's action.
#include <QObject>

#include <array>

class MainWindow;

class MainWindowHotkeys : public QObject {
    Q_OBJECT
public:
    // The keys in the order they are registered; each is its row's index.
    enum Key { F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, CtrlF1, Tab, KeyCount };

    explicit MainWindowHotkeys(MainWindow& sidebar, QObject* parent = nullptr);

    // Runs the key's action on the sidebar: the sidebar's buttons with a
    // hotkey run the same.
    static void run(Key key, MainWindow& sidebar);

    void registerGlobalHotkeys();
    // Runs the action of the hotkey with that identifier; nothing while the
    // screen is locked or for an identifier not registered.
    void dispatchHotkey(int identifier);

private:
    MainWindow& m_sidebar;
    std::array<int, KeyCount> m_hotkeyIds{}; // 0: the key was refused
};
