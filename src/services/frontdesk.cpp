/*
 * Implements the run's single front desk: the newest FrontDesk registers itself in a file-level
 * pointer, and the free functions forward to it, answering "no database" when there is none. The
 * desk owns the handle and the connection to the member database and can open them, close them or
 * let them go. It also keeps the current operator and writes the audit rows. runAction and
 * runDeskAction wrap work in an ActionScope, which begins a transaction on the connection; its
 * commit writes the log row inside that transaction, and any failure rolls the whole action back.
 */
#include "services/frontdesk.h"

#include "platform/seams.h"
#include "services/memberdatabase.h"
#include "services/operationlogtable.h"

namespace {
// Set by each constructor and cleared only by the destructor of the desk it points to, so
// destroying an older desk leaves a newer one registered.
FrontDesk* g_frontDesk = nullptr;
} // namespace

FrontDesk* frontDesk() {
    return g_frontDesk;
}

std::shared_ptr<SqlConnection> deskConnection() {
    return g_frontDesk ? g_frontDesk->connection() : nullptr;
}

bool deskConnected() {
    return g_frontDesk && g_frontDesk->isConnected();
}

std::shared_ptr<SqlConnection> openedDeskHandle() {
    return g_frontDesk ? g_frontDesk->openedHandle() : nullptr;
}

bool runDeskAction(const QString& logText, const std::function<bool(SqlConnection& db)>& work) {
    if (!g_frontDesk)
        return false;
    const std::shared_ptr<SqlConnection> db = g_frontDesk->connection();
    // The lambda captures db by reference; runAction calls it before returning, so the connection
    // stays alive. A null connection gives false without starting a transaction.
    return db && g_frontDesk->runAction(logText, [&] { return work(*db); });
}

bool releaseDeskDatabase() {
    // With no desk there is nothing holding the file, so the release counts as done.
    return !g_frontDesk || g_frontDesk->releaseDatabase();
}

FrontDesk::FrontDesk() {
    g_frontDesk = this;
}

FrontDesk::~FrontDesk() {
    if (g_frontDesk == this)
        g_frontDesk = nullptr;
}

bool FrontDesk::openDatabaseObjects() {
    // If the handle fails to open, the connection is not tried.
    if (!openMemberDatabase(外部数据库1))
        return false;
    connectMemberDatabase(数据库连接1);
    return true;
}

void FrontDesk::closeDatabaseObjects() {
    数据库连接1.reset();
    外部数据库1.reset();
}

std::shared_ptr<SqlConnection> FrontDesk::openedHandle() {
    return openMemberDatabase(外部数据库1) ? 外部数据库1 : nullptr;
}

bool FrontDesk::connectDatabase() {
    return connectMemberDatabase(数据库连接1);
}

bool FrontDesk::releaseDatabase() {
    // Weak copies are taken before the desk's own references go. Afterwards expired() is true only
    // if nothing else still holds a shared_ptr to that connection. The desk's pointers are reset
    // either way, even when the result is false.
    const std::weak_ptr<SqlConnection> connected = connection();
    const std::weak_ptr<SqlConnection> handled = handleConnection();
    外部数据库1.reset();
    数据库连接1.reset();
    return connected.expired() && handled.expired();
}

void FrontDesk::setCurrentOperator(const QString& name) {
    // Setting the same name again emits no signal.
    if (m_operator == name)
        return;
    m_operator = name;
    Q_EMIT operatorChanged(name);
}

bool FrontDesk::logOperation(const QString& eventText) {
    return logOperation(eventText, appClock().now());
}

// The audit trail: one caozuojilu row per change of a member, card or
// record, dated with the day of at (no time of day).
bool FrontDesk::logOperation(const QString& eventText, const QDateTime& at) {
    const std::shared_ptr<SqlConnection> db = connection();
    // Built once, on the first call, from the shared table and column names.
    static const QString insert = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                      .arg(OperationLogTable::name, OperationLogColumn::operatorName,
                                           OperationLogColumn::time, OperationLogColumn::event);
    // Stores only the date part of at, so every row of a day carries the same value. Gives false
    // with no connection.
    return db && db->execute(insert, {m_operator, dayValue(at.date()), eventText});
}

std::optional<QString> FrontDesk::selectedCardNumber() const {
    // No source installed means no selection.
    return m_selection ? m_selection() : std::nullopt;
}

bool FrontDesk::runAction(const QString& logText, const std::function<bool()>& work) {
    ActionScope scope(*this);
    // Short-circuit order: work runs only once the transaction has begun, and commit only runs if
    // work succeeded. Otherwise scope's destructor rolls back.
    return scope.active() && work() && scope.commit(logText);
}

ActionScope::ActionScope(FrontDesk& desk) : m_desk(&desk), m_tx(desk.connection()) {}

// The desk pointer may be null here. commit tests m_tx.active() before using m_desk, so a scope
// without a desk never reaches it.
ActionScope::ActionScope() : m_desk(g_frontDesk), m_tx(deskConnection()) {}

bool ActionScope::commit(const QString& logText, const QDateTime& at) {
    // The log row goes into the same transaction as the work, so a failed log insert undoes the
    // work too.
    const bool ok = m_tx.active() && m_desk->logOperation(logText, at) && m_tx.commit();
    if (!ok)
        m_tx.rollback();
    return ok;
}

bool ActionScope::commit(const QString& logText) {
    return commit(logText, appClock().now());
}
