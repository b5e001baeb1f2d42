#pragma once
// The front desk's sidebar: its buttons, lists, tray icon and docking, over
// the run's front-desk service. The application creates it and runs the
// start-up and the exit; only src/app sees this class, the feature libraries
// work through the front-desk service and their openers.
#ifndef MC_APP_LIBRARY
#error "app/mainwindow.h belongs to src/app: windows use services/frontdesk.h and the features' openers"
#endif
#include "services/frontdesk.h"

#include "platform/formaccess.h"

#include <QPointer>
#include <QWidget>

class QSystemTrayIcon;
class QMenu;
class HelpKeysWindow;
class SidebarDocking;

namespace Ui {
class MainWindow;
}

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~MainWindow() override;

    void minimiseToTray();
    void showMainWindow();
    // 1: left click on the tray icon; 3: right click.
    void handleTrayEvent(int kind);

    // The run's shared state: database objects, operator, log, selection.
    FrontDesk& desk() { return m_desk; }

    // Shows the tray icon with the program's tip.
    void setUpTray();
    // The start-up switches as the settings hold them, into the hidden
    // fields (which nothing reads back).
    void showStartUpSwitches(const QString& reminderDays, const QString& backupAtExit,
                             const QString& mailUploadAtExit);
    // Item 1 of the search modes, "拼音查询".
    void selectPinyinSearch();

    // Member list and search. The selected row is the member the transaction
    // dialogs work on: column 1 its card number, column 0 its name.
    int selectedMemberRow() const; // -1 when none
    QString memberListText(int row, int column) const;
    void loadMemberList();
    void loadCardTypeFilter();
    void quickSearchMembers();
    // Today's consumers.
    void loadTodaysConsumers();
    // Works out the birthday texts of the day reminderDays ahead and today's
    // lunar date, and pops up the reminder when a member's birthday falls on
    // that day.
    void runBirthdayReminder(int reminderDays);
    // The lock screen, from its button and from F9.
    void openLockWindow();
    // The key table: modal from the help button, modeless from Tab.
    void openHelpKeysWindow(bool modal);
    // The edge docking, owned by the sidebar.
    SidebarDocking& docking() { return *m_docking; }

    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }

Q_SIGNALS:
    // The close button, the tray menu's "退出程序" or the window's close.
    void exitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpButtons();
    void openBackupWindow();
    void openLunarCalendar();
    void setUpMemberList();
    void filterByCardType(int index);
    // The count label; the search asks for a first member while it says none.
    void showMemberCount(const QString& text);
    void setUpTodaysConsumers();

    FrontDesk& m_desk;
    template <class> friend struct FormAccess;
    Ui::MainWindow* ui;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    QPoint m_dragOffset;
    SidebarDocking* m_docking = nullptr;
    QPointer<HelpKeysWindow> m_helpKeys;
    bool m_noMembersShown = false;
};
