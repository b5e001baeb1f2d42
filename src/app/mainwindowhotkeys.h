#pragma once
// The front desk's global hotkeys: registers them once the desk is up and
// opens, for a pressed key, what the sidebar's button for it opens.
#include <QObject>
#include <QPointer>

#include <array>

class HelpKeysWindow;
class MainWindow;

class MainWindowHotkeys : public QObject {
    Q_OBJECT
public:
    explicit MainWindowHotkeys(MainWindow* window);

    void registerGlobalHotkeys();
    // Runs the action of the hotkey with that identifier; nothing while the
    // screen is locked or for an identifier not registered.
    void dispatchHotkey(int identifier);
    // The key table: modal from the help button, modeless from Tab.
    void openHelpKeysWindow(bool modal);

private:
    void runHotkeyAction(int row);

    MainWindow* m_window;
    std::array<int, 13> m_hotkeyIds{}; // 0: the key was refused
    QPointer<HelpKeysWindow> m_helpKeys;
};
