#pragma once
// The front desk's sidebar: owner of the run's front-desk service and of the
// start-up switches. Only the start-up code of src/app sees this class; the
// feature libraries work through the front-desk service and their openers.
#ifndef MC_APP_LIBRARY
#error "app/mainwindow.h belongs to src/app: windows use services/frontdesk.h and the features' openers"
#endif
#include "services/frontdesk.h"
#include "services/instancelock.h"

#include <QWidget>

#include <memory>

class QSystemTrayIcon;
class QMenu;
class MainWindowHotkeys;
class SidebarDocking;

namespace Ui {
class MainWindow;
}

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The creation handler: login, then the front desk comes up.
    void startUp();
    void exitProgram();
    void minimiseToTray();
    void showMainWindow();
    // 1: left click on the tray icon; 3: right click.
    void handleTrayEvent(int kind);

    // The steps of start-up that follow a front-desk login; tests run them
    // directly. Gives false when the database does not open.
    bool bringUpFrontDesk();

    // The run's shared state: database objects, operator, log, selection.
    FrontDesk& desk() { return m_desk; }

    // Member list and search. The selected row is the member the transaction
    // dialogs work on: column 1 its card number, column 0 its name.
    int selectedMemberRow() const; // -1 when none
    QString memberListText(int row, int column) const;
    void loadMemberList();
    void loadCardTypeFilter();
    void quickSearchMembers();
    // Today's consumers.
    void loadTodaysConsumers();
    // Works out the reminder day's birthday texts and today's lunar date,
    // and pops up the reminder when a member's birthday falls on that day.
    void runBirthdayReminder();
    // The lock screen, from its button and from F9.
    void openLockWindow();
    // The global hotkeys and the edge docking, owned by the sidebar.
    MainWindowHotkeys& hotkeys() { return *m_hotkeys; }
    SidebarDocking& docking() { return *m_docking; }

    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpButtons();
    void setUpTray();
    // The position saved at the last exit; ends a slide in progress.
    void restoreSavedPosition();
    // Gives up the program directory and ends the program.
    void endRun();
    void openBackupWindow();
    void openLunarCalendar();
    void setUpMemberList();
    void filterByCardType(int index);
    void setUpTodaysConsumers();

    FrontDesk m_desk;
    InstanceLock m_instanceLock;
    Ui::MainWindow* ui;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    QPoint m_dragOffset;
    MainWindowHotkeys* m_hotkeys = nullptr;
    SidebarDocking* m_docking = nullptr;
};

// The one main window of the run (null before it exists).
MainWindow* mainWindow();
