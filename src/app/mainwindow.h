#pragma once
// The front desk's sidebar: owner of the database objects and of the run's
// shared state (the logged-in operator, the start-up switches).
#include "platform/database.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QSystemTrayIcon;
class QMenu;
class QTimer;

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
    bool openDatabaseObjects();
    void closeDatabaseObjects();

    QString currentOperator() const;
    void setCurrentOperator(const QString& name);
    // Appends one row to the operation log for the current operator; gives
    // whether it was stored (writers in a transaction check it).
    bool logOperation(const QString& eventText);

    // Member list and search. The selected row is the member the transaction
    // dialogs work on: column 1 its card number, column 0 its name.
    int selectedMemberRow() const; // -1 when none
    QString memberListText(int row, int column) const;
    void loadMemberList();
    void loadCardTypeFilter();
    void quickSearchMembers();
    // Today's consumers.
    void loadTodaysConsumers();
    // Global hotkeys and the birthday reminder.
    void registerGlobalHotkeys();
    void runBirthdayReminder();

    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }

    // The database objects every window uses.
    DatabaseHandle 外部数据库1;
    Connection 数据库连接1;
    RecordSet 记录集1;

    Ui::MainWindow* ui;

protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setUpButtons();
    void setUpTray();
    void openBackupWindow();
    void openLockWindow();
    void openLunarCalendar();
    void setUpMemberList();
    void setUpTodaysConsumers();

    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    QPoint m_dragOffset;
};

// The one main window of the run (null before it exists).
MainWindow* mainWindow();

// Places a small window opened from one of the main window's lists beside
// the main window, its top at the mouse; only when the pointer is over that list.
void placeBesideMainWindow(QWidget* window, QWidget* sourceList);
