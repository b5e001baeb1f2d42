#pragma once
// One prepared statement over a SqlConnection, for the readers that step
// rows themselves: a statement kept across many lookups by key, or cells
// read as their stored bytes. Everything above the platform reads through
// this instead of the library's own calls.
#include "platform/database.h"

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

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
