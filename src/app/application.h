#pragma once
// The run: one copy per program directory, the front-desk service, start-up
// (login, then the front desk or the back office) and the orderly exit. It
// creates the sidebar, the front desk's window, and the global hotkeys.
#ifndef MC_APP_LIBRARY
#error "app/application.h belongs to src/app: windows use services/frontdesk.h and the features' openers"
#endif
#include "services/frontdesk.h"
#include "services/instancelock.h"

#include <memory>

class MainWindow;
class MainWindowHotkeys;

// What the exit runs before it saves the position, as the settings said at
// start-up.
struct ExitOptions {
    bool backup = false;     // BackupAtExit is "退出时备份"
    bool mailUpload = false; // MailUploadAtExit is "退出时上传数据"
};

// The days ahead that the birthday reminder looks, from the setting's text:
// empty or not a number gives 0, a fraction is cut toward zero.
int reminderDaysFromSetting(const QString& text);

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The lock, the login, then the front desk or the back office.
    void startUp();
    // The steps of start-up that follow a front-desk login, the saved
    // position first; tests run them directly. Gives false when the database
    // does not open.
    bool bringUpFrontDesk();
    // Asks, then the exit backup and upload, the position, the database
    // objects, the tray icon, and the program ends.
    void exitProgram();

    FrontDesk& desk() { return m_desk; }
    MainWindow& window() { return *m_window; }
    MainWindowHotkeys& hotkeys() { return *m_hotkeys; }

private:
    // The position saved at the last exit; ends a slide in progress.
    void restoreSavedPosition();
    // What follows a front-desk login once the window is in its place: the
    // tray, the settings, the database objects, the hotkeys and the lists.
    // Gives false when the database does not open.
    bool setUpFrontDesk();
    // Gives up the program directory and ends the program.
    void endRun();

    FrontDesk m_desk;
    InstanceLock m_instanceLock;
    ExitOptions m_exitOptions;
    std::unique_ptr<MainWindow> m_window;
    // After the window, whose openers its actions call: it goes first.
    std::unique_ptr<MainWindowHotkeys> m_hotkeys;
};
