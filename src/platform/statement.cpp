/*
 * Wraps one sqlite3_stmt held in the StatementRow base, taken from SqlConnection::prepare.
 * Binding, stepping and resetting reach SQLite only while a statement is held. A move hands the
 * handle over and leaves the source null.
 */
#include "platform/statement.h"

#include <sqlite3.h>

#include <cstdlib>
#include <utility>

Statement::Statement(SqlConnection& db, const QString& sql, const QVariantList& params)
    : StatementRow(db.prepare(sql, params)) {}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : StatementRow(std::exchange(other.m_stmt, nullptr)), m_failed(other.m_failed) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this check, finalizing our own statement first would leave nothing to take over.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_failed = other.m_failed;
    }
    return *this;
}

void Statement::bind(int index, qint64 value) {
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, index, value);
}

void Statement::bind(const QVariantList& params) {
    if (m_stmt)
        bindParams(m_stmt, params);
}

bool Statement::step() {
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    // A step that returns SQLITE_BUSY, for example, gives false with m_failed set, while a plain
    // end of rows (SQLITE_DONE) leaves it clear.
    m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return rc == SQLITE_ROW;
}

void Statement::reset() {
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_failed = false;
}

void Statement::finish() {
    // The destructor then finalizes null, which SQLite treats as a no-op.
    sqlite3_finalize(std::exchange(m_stmt, nullptr));
}

bool transactionOpen(const SqlConnection& db) {
    return db.handle() && sqlite3_get_autocommit(db.handle()) == 0;
}

qint64 runPragma(SqlConnection& db, const QByteArray& pragma) {
    std::pair<bool, qint64> first{false, 0};
    sqlite3_exec(
        db.handle(), pragma.constData(),
        [](void* out, int columns, char** values, char**) {
            auto* row = static_cast<std::pair<bool, qint64>*>(out);
            // Only the first row counts, and a NULL cell reads as 0.
            if (!row->first && columns > 0)
                *row = {true, values[0] ? std::atoll(values[0]) : 0};
            return 0;
        },
        &first, nullptr);
    return first.second;
}
