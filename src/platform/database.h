#pragma once
// The member database over SQLCipher: one encrypted connection per file,
// shared by everything that opens the file, and the row of a statement
// that it gives its readers.
#include "platform/rowkeys.h"

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The zero date (zeroDate() of numbertext.h) stands for "no date"; it is
// stored as NULL.
QDateTime zeroDateTime();
// Day text 'YYYY-MM-DD' as stored; the zero date gives a null value.
QVariant dayValue(const QDate& day);
QVariant dateTimeValue(const QDateTime& when);
// An inclusive range of whole days, bound to "column >= ? AND column < ?":
// the first day's text, and the last day's text followed by a character that
// sorts after any time of day stored with it. Not the next day: after
// 9999-12-31, the last day a date box holds, there is none to store.
QVariantList dayRangeBounds(const QDate& first, const QDate& last);
// A column or table name in double quotes.
QString quotedIdentifier(const QString& name);
// A condition on a table's rows: the WHERE text and its values, bound in order.
struct RowFilter {
    QString where;
    QVariantList params;
};
// The rows whose column falls on first to last, both days whole: a stored
// date-time on the last day still counts.
RowFilter dayRangeFilter(const QString& column, const QDate& first, const QDate& last);
// Reads a stored day or date-time; NULL or unreadable text gives the zero date.
QDateTime readStoredDate(const QVariant& value);
// A stored value as text: NULL is empty, a number reads as typed (no
// trailing zeros).
QString storedText(const QVariant& value);
// A stored value as a number: text that is no number reads as 0.
double storedNumber(const QVariant& value);

// The typed reads of a row that gives its columns' stored values by name
// (Row::read(column)).
template <class Row> class StoredColumnReads {
public:
    QString readText(const QString& column) const { return storedText(row().read(column)); }
    double readNumber(const QString& column) const { return storedNumber(row().read(column)); }
    qint64 readInteger(const QString& column) const { return qint64(readNumber(column)); }
    QDateTime readDate(const QString& column) const { return readStoredDate(row().read(column)); }

private:
    const Row& row() const { return static_cast<const Row&>(*this); }
};

// Pattern for "column LIKE ? ESCAPE '\'" that matches the text literally.
QString likeContains(const QString& text);
QString likeStartsWith(const QString& text);

// The first column of a query's first row, told apart from "no row" and
// from a query that failed. Reads as the value itself (invalid for no row
// and for NULL), so a caller that only wants the value stays as it was.
class DbValue : public QVariant {
public:
    enum class State { Row, NoRow, Failed };
    DbValue() = default;
    DbValue(State state, QVariant value = {}) : QVariant(std::move(value)), m_state(state) {}
    bool found() const { return m_state == State::Row; }
    bool failed() const { return m_state == State::Failed; }

private:
    State m_state = State::NoRow;
};

// What a search for a row gave: found, no such row, or a failed read.
// Tests as true only when found.
class FindResult {
public:
    enum class State { Found, NotFound, Failed };
    FindResult(State state) : m_state(state) {}
    explicit operator bool() const { return m_state == State::Found; }
    bool found() const { return m_state == State::Found; }
    bool failed() const { return m_state == State::Failed; }

private:
    State m_state;
};

// Fault seam for the tests: the n-th statement from now on (1-based, on any
// connection) fails as a broken file would make it fail; 0 turns it off.
// statementsRun() counts the statements since the last call.
void failNthStatement(int n);
int statementsRun();

// The current row of a statement: its columns (0-based), valid until the
// next step.
class StatementRow {
public:
    explicit StatementRow(sqlite3_stmt* stmt = nullptr) : m_stmt(stmt) {}

    int columnCount() const;
    bool isNull(int index) const;
    QVariant value(int index) const;
    // NULL gives a null text.
    QString text(int index) const;
    // The text's UTF-8 bytes as stored, no copy; a null view for NULL.
    QByteArrayView utf8(int index) const;
    double number(int index) const;
    qint64 integer(int index) const;
    QString columnName(int index) const;

protected:
    sqlite3_stmt* m_stmt;
};

// One open, keyed database file. Shared by everything that opens that file.
class SqlConnection {
public:
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    // Opens (or joins the already open) connection to file with key.
    // Fails when the file is missing, is not a database or the key is wrong.
    static std::shared_ptr<SqlConnection> open(const QString& file, const QString& key,
                                               QString* error = nullptr);

    // Another connection to the same file with the same key, read-only and
    // not shared, for one other thread to read from; nothing when it cannot
    // be opened. Safe to call from any thread while this one is in use.
    std::shared_ptr<SqlConnection> openReader() const;
    // The key as the cipher derives it from the passphrase and the file's
    // salt, in the raw form "x'<hex>'" that readers open with: deriving it
    // is most of an open's time, so it is derived once per salt. Empty when
    // there is none (no passphrase, or a reader's own connection).
    QString readerKey() const;

    sqlite3* handle() const { return m_db; }
    QString file() const { return m_file; }

    bool execute(const QString& sql, const QVariantList& params = {});
    // Runs a query and calls row for each result row; false when the query
    // fails, a step that fails part way included.
    using Row = StatementRow;
    bool forEach(const QString& sql, const QVariantList& params, const std::function<void(const Row&)>& row);
    // First column of the first row; found() false when there is none,
    // failed() when the query could not run.
    DbValue scalar(const QString& sql, const QVariantList& params = {});
    // The rowids of table's rows that meet where (empty: every row),
    // ascending; nothing when the query fails.
    std::optional<RowKeys> rowKeys(const QString& table, const QString& where = QString(),
                                   const QVariantList& params = {});
    qint64 lastInsertRowId() const;
    int changes() const;
    QString lastError() const;

    // A statement prepared and bound, for Statement (statement.h); null when
    // it does not prepare.
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params);

    // Called with the rowid of every row of table that a statement on this
    // connection inserts, updates or deletes, as it does so; a DELETE of
    // the whole table reports each row too. A rolled-back change is not
    // reported again, so a watcher reads the rows it was told of anew.
    // Changes by other connections are not seen here.
    using RowChanged = std::function<void(qint64 rowid)>;
    void watchTable(const QString& table, RowChanged changed);

    // One object of type T kept for as long as the connection is open (a
    // cache of the file's data), made with the connection on first use.
    template <class T> T& attached() {
        for (const Attachment& a : m_attached)
            if (a.type == std::type_index(typeid(T)))
                return *static_cast<T*>(a.object.get());
        auto object = std::make_shared<T>(*this);
        T& ref = *object;
        m_attached.push_back({std::type_index(typeid(T)), std::move(object)});
        return ref;
    }

private:
    SqlConnection() = default;
    static std::shared_ptr<SqlConnection> openFile(const QString& canonical, const QString& key, int flags,
                                                   QString* error);
    static void rowChanged(void* self, int op, const char* database, const char* table, qint64 rowid);
    static int authorize(void* self, int action, const char* a, const char* b, const char* database,
                         const char* trigger);
    const RowChanged* watcherOf(const char* database, const char* table) const;

    struct Watch {
        QByteArray table;
        RowChanged changed;
    };
    struct Attachment {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    sqlite3* m_db = nullptr;
    QString m_file;
    QString m_key;
    int m_kdfIterations = 0; // of the cipher's key derivation, read at the open
    // The derived key in raw form, for readers: deriving it is most of the
    // cost of an open. Kept with the salt it was derived with, which a
    // restore of the file changes.
    mutable std::mutex m_readerKeyLock;
    mutable QByteArray m_readerSalt;
    mutable QString m_readerKey;
    std::vector<Watch> m_watches;
    std::vector<Attachment> m_attached;
};

// The page layout of the member database; set right after the key, on
// creation and at every open.
void applyCipherSettings(sqlite3* db);

void bindParams(sqlite3_stmt* stmt, const QVariantList& params);

// All-or-nothing scope for writes that belong together. Nested scopes are
// savepoints; a scope that is not committed rolls back when it ends.
class DbTransaction {
public:
    explicit DbTransaction(std::shared_ptr<SqlConnection> connection);
    ~DbTransaction();
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;
    bool active() const { return m_active; }
    bool commit();
    void rollback();

private:
    void undo();

    std::shared_ptr<SqlConnection> m_conn;
    QString m_name;
    bool m_active = false;
};

// Holds every write of this process off a database file while its bytes are
// copied, window events running between the blocks included: the file's
// connection, and one opened on it meanwhile, runs no statement that writes
// (it fails as on a read-only file) until the last freeze of the file ends.
class DatabaseWriteFreeze {
public:
    explicit DatabaseWriteFreeze(const QString& file);
    ~DatabaseWriteFreeze();
    DatabaseWriteFreeze(const DatabaseWriteFreeze&) = delete;
    DatabaseWriteFreeze& operator=(const DatabaseWriteFreeze&) = delete;
    // The file is one state of the database: no transaction is open on it,
    // so none has part of its pages in the file, and its writes are held.
    bool isWhole() const { return m_whole; }

private:
    QString m_file; // canonical; empty when there is no such file
    bool m_whole = true;
};
