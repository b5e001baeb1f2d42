#pragma once
// The run's shared state that every window of the counter and the back
// office works with: the database objects on the one connection, the
// logged-in operator, the operation-log writer and the member the sidebar
// has selected. It knows no window.
#include "platform/database.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class FrontDesk : public QObject {
    Q_OBJECT
public:
    // The newest front desk is the one frontDesk() gives until it goes.
    FrontDesk();
    ~FrontDesk() override;

    // Opens the handle and the connection with the installation's key;
    // false when the database does not open.
    bool openDatabaseObjects();
    void closeDatabaseObjects();
    std::shared_ptr<SqlConnection> connection() const { return 数据库连接1; }
    bool isConnected() const { return bool(数据库连接1); }
    // The handle's connection as it is (null while the handle is closed).
    std::shared_ptr<SqlConnection> handleConnection() const { return 外部数据库1; }
    // The handle, opened again if it was closed; null when the database
    // does not open.
    std::shared_ptr<SqlConnection> openedHandle();
    // Joins the connection to the database (an open one stays as it is);
    // false when it does not connect.
    bool connectDatabase();
    // Lets the database file go, for a restore: the handle and the
    // connection close. False when something still holds the file
    // open through them.
    bool releaseDatabase();

    QString currentOperator() const { return m_operator; }
    void setCurrentOperator(const QString& name);

    // Appends one row to the operation log for the current operator at the
    // clock's now; gives whether it was stored, so that a writer inside a
    // transaction can give up.
    bool logOperation(const QString& eventText);
    // The same, dated at (the moment the rest of a transaction is written).
    bool logOperation(const QString& eventText, const QDateTime& at);

    // Runs one action whole: a transaction on the shared connection, the
    // work, its operation-log row (dated now), the commit. A work that gives
    // false, a log row that is not stored or a failed commit leaves nothing
    // written; gives whether everything was stored.
    bool runAction(const QString& logText, const std::function<bool()>& work);

    // The member selected in the sidebar's list: its card number, or none
    // when no row is selected. The sidebar installs where it is read from.
    using SelectionSource = std::function<std::optional<QString>()>;
    void setSelectionSource(SelectionSource source) { m_selection = std::move(source); }
    std::optional<QString> selectedCardNumber() const;
    bool hasSelectedMember() const { return selectedCardNumber().has_value(); }

    // The birthday texts of the reminder day and today's lunar date, as the
    // sidebar worked them out once at start-up; empty before.
    struct BirthdayTexts {
        QString reminderSolar; // "2月12日"
        QString reminderLunar; // "正月十五"
        QString todayLunar;
    };
    void setBirthdayTexts(BirthdayTexts texts) { m_birthdays = std::move(texts); }
    BirthdayTexts birthdayTexts() const { return m_birthdays; }

    // Puts the sidebar's quick search back to its hint (its search then
    // finds nothing and leaves the list alone).
    void resetQuickSearch() { Q_EMIT quickSearchResetRequested(); }
    // Lists every member again in the sidebar after a change of members.
    void reloadMemberList() { Q_EMIT memberListReloadRequested(); }
    // The back office takes the sidebar's place.
    void hideSidebar() { Q_EMIT sidebarHideRequested(); }

Q_SIGNALS:
    void operatorChanged(const QString& name);
    void quickSearchResetRequested();
    void memberListReloadRequested();
    void sidebarHideRequested();

private:
    // The database objects of the run, on the one database, null while
    // closed: the handle, opened again where it was closed before the reads
    // that go through it, and the connection. The stores reach them as the
    // rule at frontDesk() says.
    std::shared_ptr<SqlConnection> 外部数据库1;
    std::shared_ptr<SqlConnection> 数据库连接1;
    // Tests look at them to see that nothing was left open.
    friend struct FrontDeskProbe;

    QString m_operator;
    SelectionSource m_selection;
    BirthdayTexts m_birthdays;
};

// One action's transaction on the front desk's connection, for a store
// whose log text comes of what it read: commit() writes the log row, then
// commits. Leaving the scope without commit() rolls everything back.
class ActionScope {
public:
    explicit ActionScope(FrontDesk& desk);
    // On the front desk of the run; not active while there is none.
    ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
    // The transaction began.
    bool active() const { return m_tx.active(); }
    // The log row dated at, then the commit; false leaves nothing written.
    bool commit(const QString& logText, const QDateTime& at);
    bool commit(const QString& logText);

private:
    FrontDesk* m_desk;
    DbTransaction m_tx;
};

// The rule for reaching the desk. A window, a page or a list model works
// with the run's state (the operator, the selected member, the sidebar's
// requests, whether the database is connected) through the FrontDesk& its
// opener passes, and never with a connection: it calls its feature's store
// or reads functions. Only those (the features' *store.* and *reads.*
// files, the backup's database copy for the restore) and the services
// library call the functions below and ActionScope(), because a store
// serves windows that have a desk and dialogs that have none (the password
// recovery, the transaction dialogs' helpers), and the run has one front
// desk: the newest one built, which a test's desk fixture is too. A reads
// function handed a FrontDesk& (the front desk's own lists, deskreads.h)
// uses that one. Opening and closing the database objects is the
// application's; joining the connection again is the back office member
// grid's, at each load.
//
// Which of the two: the connection serves every logged action and every
// read and write but those the shop routes through the handle: the
// operators (the login lists them before the connection is joined), the
// back office's catalogues and accounts, the clearing of tables, the
// card-type filter and the day's consumers. Those that open the handle
// again (openedDeskHandle(), FrontDesk::openedHandle()) work before
// start-up has joined the connection and after a restore let both go,
// when only the member grid's next load joins the connection again; the
// card-type filter and the login's password lookup come after something
// opened it and read it as it is (FrontDesk::handleConnection()).

// The front desk of the run; null while there is none. Only the services
// library asks it.
FrontDesk* frontDesk();

// The front desk's connection; null while it is not connected. Every
// function below gives "no database" while there is no front desk.
std::shared_ptr<SqlConnection> deskConnection();
bool deskConnected();
// The front desk's handle, opened again if it was closed; null when it does
// not open.
std::shared_ptr<SqlConnection> openedDeskHandle();
// FrontDesk::runAction on the front desk, the work given its connection;
// false while it is not connected.
bool runDeskAction(const QString& logText, const std::function<bool(SqlConnection& db)>& work);
// FrontDesk::releaseDatabase of the front desk; true while there is none.
bool releaseDeskDatabase();
