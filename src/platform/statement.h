#pragma once
// One prepared statement over a SqlConnection, for the readers that step
// rows themselves: a statement kept across many lookups by key, or cells
// read as their stored bytes. Everything above the platform reads through
// this instead of the library's own calls.
#include "platform/database.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;

// The current row's columns (0-based), valid until the next step.
class StatementRow {
public:
    explicit StatementRow(sqlite3_stmt* stmt = nullptr) : m_stmt(stmt) {}
    StatementRow(const SqlConnection::Row& row) : m_stmt(row.stmt) {}

    int columnCount() const;
    bool isNull(int index) const;
    QVariant value(int index) const;
    // NULL gives a null text.
    QString text(int index) const;
    // The text's UTF-8 bytes as stored, no copy; a null view for NULL.
    QByteArrayView utf8(int index) const;
    double number(int index) const;
    qint64 integer(int index) const;

protected:
    sqlite3_stmt* m_stmt;
};

class Statement : public StatementRow {
public:
    // No statement: valid() is false and step() finds no row.
    Statement() = default;
    // Prepared and bound as SqlConnection::execute does (a failed prepare
    // is reported there, and counts for the fault seam like any other).
    Statement(SqlConnection& db, const QString& sql, const QVariantList& params = {});
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool valid() const { return m_stmt != nullptr; }

    // Parameters are 1-based, as in the SQL text.
    void bind(int index, qint64 value);
    // The values from the first parameter on, typed as execute binds them.
    void bind(const QVariantList& params);

    // Moves to the next row: true on one; false at the end, or when the
    // step failed (failed() then tells so).
    bool step();
    bool failed() const { return m_failed; }
    // Ready to step again from the start, with the bindings kept.
    void reset();
    // Finalized now rather than at the end of the scope, so that it holds
    // no read of the file when what follows needs none.
    void finish();

private:
    bool m_failed = false;
};

// A transaction (or savepoint) is open on the connection.
bool transactionOpen(const SqlConnection& db);

// Runs a housekeeping pragma that is not counted as a statement of the
// data: the first column of its first row as a number, 0 when none.
qint64 runPragma(SqlConnection& db, const QByteArray& pragma);
