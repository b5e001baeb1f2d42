#define SQLITE_HAS_CODEC 1
#include "platform/database.h"

#include "platform/numbertext.h"
#include "platform/storeddate.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <openssl/evp.h>
#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

std::map<QString, std::weak_ptr<SqlConnection>>& registry() {
    static std::map<QString, std::weak_ptr<SqlConnection>> r;
    return r;
}

// Canonical database files with the number of freezes that hold them.
std::map<QString, int>& frozenFiles() {
    static std::map<QString, int> f;
    return f;
}

// The cipher's salt is the file's first bytes; its key is PBKDF2-HMAC-SHA1
// of the passphrase over them.
constexpr int kCipherSaltBytes = 16;
constexpr int kCipherKeyBytes = 32;

QByteArray cipherSalt(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = f.read(kCipherSaltBytes);
    return salt.size() == kCipherSaltBytes ? salt : QByteArray();
}

bool isFrozen(const QString& canonical) {
    return frozenFiles().count(canonical) != 0;
}

// Straight to the engine: the statement seam of the tests counts the
// program's own statements, not this switch.
bool setQueryOnly(sqlite3* db, bool on) {
    return sqlite3_exec(db, on ? "PRAGMA query_only=ON;" : "PRAGMA query_only=OFF;", nullptr, nullptr,
                        nullptr) == SQLITE_OK;
}

// The connection open on the file, if any (readers of other threads are
// not kept here: they cannot write).
std::shared_ptr<SqlConnection> liveConnectionOn(const QString& canonical) {
    const auto it = registry().find(canonical);
    return it == registry().end() ? nullptr : it->second.lock();
}

// Chinese text sorts by pinyin, as the shop expects in its lists.
int pinyinCompare(void* collator, int len1, const void* s1, int len2, const void* s2) {
    UErrorCode err = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(static_cast<UCollator*>(collator), static_cast<const char*>(s1), len1,
                         static_cast<const char*>(s2), len2, &err);
    return U_FAILURE(err) ? 0 : int(r);
}

void closeCollator(void* collator) {
    ucol_close(static_cast<UCollator*>(collator));
}

void registerCollation(sqlite3* db) {
    UErrorCode err = U_ZERO_ERROR;
    UCollator* c = ucol_open("zh", &err);
    if (U_FAILURE(err))
        return;
    sqlite3_create_collation_v2(db, "PINYIN", SQLITE_UTF8, c, pinyinCompare, closeCollator);
}

// row_keys(rowid): the keys of the rows the query visits, gathered inside
// the query and handed back ascending as one blob of native 64-bit
// integers. Stepping a statement once per row costs more than the scan
// itself when most of a big table matches.
// The keys grow in one malloc'd block that becomes the result as it is:
// at a million members each copy of it is 8 MB more passing through the heap.
struct KeyGathering {
    sqlite3_int64* keys;
    size_t count;
    size_t capacity;
};

void rowKeysStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* g = static_cast<KeyGathering*>(sqlite3_aggregate_context(ctx, sizeof(KeyGathering)));
    if (!g)
        return sqlite3_result_error_nomem(ctx);
    if (g->count == g->capacity) {
        const size_t capacity = g->capacity ? g->capacity * 2 : 4096;
        void* grown = std::realloc(g->keys, capacity * sizeof(sqlite3_int64));
        if (!grown)
            return sqlite3_result_error_nomem(ctx);
        g->keys = static_cast<sqlite3_int64*>(grown);
        g->capacity = capacity;
    }
    g->keys[g->count++] = sqlite3_value_int64(argv[0]);
}

// Ascending order: a table scan delivers it already, an index scan in the
// index's order. Keys of one table are unique, so a bitmap over their range
// sorts them in linear time when the range is not much wider than the count.
void sortKeys(sqlite3_int64* keys, size_t count) {
    sqlite3_int64* end = keys + count;
    if (std::is_sorted(keys, end))
        return;
    const auto [lo, hi] = std::minmax_element(keys, end);
    const sqlite3_int64 low = *lo;
    const unsigned long long range =
        static_cast<unsigned long long>(*hi) - static_cast<unsigned long long>(low);
    if (range / 64 > count + 4096) {
        std::sort(keys, end);
        return;
    }
    std::vector<quint64> bits(size_t(range / 64 + 1), 0);
    for (const sqlite3_int64* k = keys; k != end; ++k) {
        const auto offset = static_cast<unsigned long long>(*k) - static_cast<unsigned long long>(low);
        bits[size_t(offset / 64)] |= quint64(1) << (offset % 64);
    }
    size_t out = 0;
    for (size_t w = 0; w < bits.size(); ++w) {
        for (quint64 word = bits[w]; word; word &= word - 1) {
            const auto offset = static_cast<unsigned long long>(w) * 64 + unsigned(__builtin_ctzll(word));
            keys[out++] = static_cast<sqlite3_int64>(static_cast<unsigned long long>(low) + offset);
        }
    }
}

void rowKeysFinal(sqlite3_context* ctx) {
    auto* g = static_cast<KeyGathering*>(sqlite3_aggregate_context(ctx, 0));
    if (!g || !g->keys)
        return sqlite3_result_null(ctx);
    sortKeys(g->keys, g->count);
    sqlite3_result_blob64(ctx, g->keys, g->count * sizeof(sqlite3_int64), std::free);
    g->keys = nullptr;
}

void registerFunctions(sqlite3* db) {
    sqlite3_create_function_v2(db, "row_keys", 1, SQLITE_UTF8, nullptr, nullptr, rowKeysStep, rowKeysFinal,
                               nullptr);
}

QString escapeLike(const QString& text) {
    QString out;
    out.reserve(text.size() + 4);
    for (QChar ch : text) {
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

int indexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString quoteIdent(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Counted from any thread: long grids are read from several.
struct StatementFaults {
    std::atomic<int> failAt{0}; // 1-based statement number that fails; 0: none
    std::atomic<int> run{0};
};

StatementFaults& statementFaults() {
    static StatementFaults f;
    return f;
}

// Counts the statement; true when it is the one the seam fails.
bool faultHere() {
    StatementFaults& f = statementFaults();
    const int run = ++f.run;
    const int failAt = f.failAt;
    return failAt > 0 && run == failAt;
}

} // namespace

void failNthStatement(int n) {
    statementFaults().failAt = n;
    statementFaults().run = 0;
}

int statementsRun() {
    return statementFaults().run;
}

void applyCipherSettings(sqlite3* db) {
    // Large pages: a scan of the member table decrypts a quarter as many.
    sqlite3_exec(db, "PRAGMA cipher_page_size = 16384;", nullptr, nullptr, nullptr);
}

QDateTime zeroDateTime() {
    return QDateTime(zeroDate(), QTime(0, 0));
}

QVariant dayValue(const QDate& day) {
    if (!day.isValid() || isZeroDate(day))
        return QVariant();
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QVariantList dayRangeBounds(const QDate& first, const QDate& last) {
    const QString format = QStringLiteral("yyyy-MM-dd");
    return {first.toString(format), last.toString(format) + QLatin1Char('~')};
}

QVariant dateTimeValue(const QDateTime& when) {
    if (!when.isValid() || when == zeroDateTime())
        return QVariant();
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString storedText(const QVariant& v) {
    if (v.isNull())
        return QString();
    // Numbers read as text the way they were typed: no trailing zeros.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

double storedNumber(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok ? d : 0.0;
    }
    return v.toDouble();
}

QDateTime readStoredDate(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return zeroDateTime();
    const StoredDate stored = parseStoredDate(value.toString());
    return stored.day.isValid() ? QDateTime(stored.day, stored.time) : zeroDateTime();
}

QString likeContains(const QString& text) {
    return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%');
}
QString likeStartsWith(const QString& text) {
    return escapeLike(text) + QLatin1Char('%');
}

// ---- binding -------------------------------------------------------------

void bindParams(sqlite3_stmt* stmt, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int at = i + 1;
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(stmt, at);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::Bool:
            sqlite3_bind_int64(stmt, at, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(stmt, at, v.toDouble());
            break;
        case QMetaType::QDate:
            sqlite3_bind_null(stmt, at);
            if (QVariant d = dayValue(v.toDate()); d.isValid()) {
                const QByteArray u = d.toString().toUtf8();
                sqlite3_bind_text(stmt, at, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
            break;
        case QMetaType::QDateTime:
            sqlite3_bind_null(stmt, at);
            if (QVariant d = dateTimeValue(v.toDateTime()); d.isValid()) {
                const QByteArray u = d.toString().toUtf8();
                sqlite3_bind_text(stmt, at, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
            break;
        default: {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(stmt, at, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int index) {
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, index));
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt, index)));
    }
    }
}

int SqlConnection::Row::columnCount() const {
    return sqlite3_column_count(stmt);
}
QVariant SqlConnection::Row::value(int index) const {
    return columnValue(stmt, index);
}
QString SqlConnection::Row::text(int index) const {
    if (sqlite3_column_type(stmt, index) == SQLITE_NULL)
        return QString();
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
    return QString::fromUtf8(p, sqlite3_column_bytes(stmt, index));
}
double SqlConnection::Row::number(int index) const {
    return sqlite3_column_double(stmt, index);
}
qint64 SqlConnection::Row::integer(int index) const {
    return sqlite3_column_int64(stmt, index);
}
QString SqlConnection::Row::columnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(stmt, index));
}

// ---- connection ----------------------------------------------------------

SqlConnection::~SqlConnection() {
    // What is attached reads through the connection: it goes first.
    m_watches.clear();
    m_attached.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
}

void SqlConnection::watchTable(const QString& table, RowChanged changed) {
    m_watches.push_back({table.toUtf8(), std::move(changed)});
}

const SqlConnection::RowChanged* SqlConnection::watcherOf(const char* database, const char* table) const {
    if (!table || !database || std::strcmp(database, "main") != 0)
        return nullptr;
    for (const Watch& w : m_watches)
        if (sqlite3_stricmp(w.table.constData(), table) == 0)
            return &w.changed;
    return nullptr;
}

void SqlConnection::rowChanged(void* self, int, const char* database, const char* table, qint64 rowid) {
    if (const RowChanged* changed = static_cast<SqlConnection*>(self)->watcherOf(database, table))
        (*changed)(rowid);
}

// A DELETE without a condition empties a table in one step that tells the
// update hook nothing; on a watched table its rows go one by one instead.
int SqlConnection::authorize(void* self, int action, const char* a, const char*, const char* database,
                             const char*) {
    if (action == SQLITE_DELETE && static_cast<SqlConnection*>(self)->watcherOf(database, a))
        return SQLITE_IGNORE;
    return SQLITE_OK;
}

std::shared_ptr<SqlConnection> SqlConnection::openFile(const QString& canonical, const QString& key,
                                                       int flags, QString* error) {
    std::shared_ptr<SqlConnection> conn(new SqlConnection);
    conn->m_file = canonical;
    conn->m_key = key;
    // Each connection lives on one thread alone, so it goes without
    // SQLite's per-call mutex (a lock and unlock for every step and
    // every column read, a fifth of a big scan's time).
    if (sqlite3_open_v2(canonical.toUtf8().constData(), &conn->m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        if (error)
            *error = conn->lastError();
        return nullptr;
    }
    const QByteArray k = key.toUtf8();
    sqlite3_key(conn->m_db, k.constData(), int(k.size()));
    applyCipherSettings(conn->m_db);
    // A wrong key shows at the first read.
    if (sqlite3_exec(conn->m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
        SQLITE_OK) {
        if (error)
            *error = conn->lastError();
        return nullptr;
    }
    // DELETE journal: a byte copy of the closed file is a whole database.
    sqlite3_exec(conn->m_db,
                 "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA temp_store=MEMORY;"
                 "PRAGMA cache_size=-65536;",
                 nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(conn->m_db, 2000);
    registerCollation(conn->m_db);
    registerFunctions(conn->m_db);
    return conn;
}

QString SqlConnection::readerKey() const {
    if (m_key.isEmpty() || m_kdfIterations <= 0)
        return {};
    const QByteArray salt = cipherSalt(m_file);
    if (salt.isEmpty())
        return {};
    const std::lock_guard lock(m_readerKeyLock);
    if (salt != m_readerSalt) {
        const QByteArray passphrase = m_key.toUtf8();
        QByteArray key(kCipherKeyBytes, Qt::Uninitialized);
        if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.constData(), int(passphrase.size()),
                                   reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                   m_kdfIterations, int(key.size()),
                                   reinterpret_cast<unsigned char*>(key.data())) != 1)
            return {};
        m_readerSalt = salt;
        m_readerKey = QStringLiteral("x'") + QString::fromLatin1(key.toHex()) + QLatin1Char('\'');
    }
    return m_readerKey;
}

std::shared_ptr<SqlConnection> SqlConnection::openReader() const {
    std::shared_ptr<SqlConnection> reader;
    if (const QString raw = readerKey(); !raw.isEmpty())
        reader = openFile(m_file, raw, SQLITE_OPEN_READONLY, nullptr);
    // A key that does not open the file (it changed meanwhile) leaves it to the passphrase.
    if (!reader)
        reader = openFile(m_file, m_key, SQLITE_OPEN_READONLY, nullptr);
    // A reader runs through its rows once: a small cache does.
    if (reader)
        sqlite3_exec(reader->m_db, "PRAGMA cache_size=-2048;", nullptr, nullptr, nullptr);
    return reader;
}

std::shared_ptr<SqlConnection> SqlConnection::open(const QString& file, const QString& key, QString* error) {
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile()) {
        if (error)
            *error = QStringLiteral("file not found");
        return nullptr;
    }
    const QString canonical = info.canonicalFilePath();
    auto& reg = registry();
    if (auto it = reg.find(canonical); it != reg.end()) {
        if (auto existing = it->second.lock()) {
            if (existing->m_key == key)
                return existing;
            if (error)
                *error = QStringLiteral("wrong key");
            return nullptr;
        }
    }

    std::shared_ptr<SqlConnection> conn = openFile(canonical, key, SQLITE_OPEN_READWRITE, error);
    if (!conn)
        return nullptr;
    // What the readers' key is derived with (a reader's own key is raw).
    if (!key.isEmpty()) {
        sqlite3_stmt* kdf = nullptr;
        if (sqlite3_prepare_v2(conn->m_db, "PRAGMA kdf_iter;", -1, &kdf, nullptr) == SQLITE_OK &&
            sqlite3_step(kdf) == SQLITE_ROW)
            conn->m_kdfIterations = sqlite3_column_int(kdf, 0);
        sqlite3_finalize(kdf);
    }
    sqlite3_update_hook(conn->m_db, &SqlConnection::rowChanged, conn.get());
    sqlite3_set_authorizer(conn->m_db, &SqlConnection::authorize, conn.get());
    // Opened while the file is being copied: it writes only after the copy.
    if (isFrozen(canonical) && !setQueryOnly(conn->m_db, true))
        return nullptr;
    reg[canonical] = conn;
    return conn;
}

QString SqlConnection::lastError() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("not open");
}

sqlite3_stmt* SqlConnection::prepare(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* stmt = nullptr;
    if (faultHere()) {
        qWarning("SQL statement failed by the fault seam");
        return nullptr;
    }
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &stmt, nullptr) != SQLITE_OK) {
        qWarning("SQL prepare failed: %s", sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    bindParams(stmt, params);
    return stmt;
}

bool SqlConnection::execute(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* stmt = prepare(sql, params);
    if (!stmt)
        return false;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

bool SqlConnection::forEach(const QString& sql, const QVariantList& params,
                            const std::function<void(const Row&)>& row) {
    sqlite3_stmt* stmt = prepare(sql, params);
    if (!stmt)
        return false;
    int rc;
    const Row r{stmt};
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(r);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

DbValue SqlConnection::scalar(const QString& sql, const QVariantList& params) {
    sqlite3_stmt* stmt = prepare(sql, params);
    if (!stmt)
        return DbValue(DbValue::State::Failed);
    DbValue v(DbValue::State::Failed);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        v = DbValue(DbValue::State::Row, columnValue(stmt, 0));
    else if (rc == SQLITE_DONE)
        v = DbValue(DbValue::State::NoRow);
    sqlite3_finalize(stmt);
    return v;
}

std::optional<std::vector<qint64>> SqlConnection::rowKeys(const QString& table, const QString& where,
                                                          const QVariantList& params) {
    QString sql = QStringLiteral("SELECT row_keys(rowid) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sqlite3_stmt* stmt = prepare(sql, params);
    if (!stmt)
        return std::nullopt;
    std::optional<std::vector<qint64>> keys;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        keys.emplace();
        const auto bytes = size_t(sqlite3_column_bytes(stmt, 0));
        if (const void* blob = sqlite3_column_blob(stmt, 0); blob && bytes >= sizeof(qint64)) {
            keys->resize(bytes / sizeof(qint64));
            std::memcpy(keys->data(), blob, keys->size() * sizeof(qint64));
        }
    }
    sqlite3_finalize(stmt);
    return keys;
}

qint64 SqlConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}
int SqlConnection::changes() const {
    return sqlite3_changes(m_db);
}

// ---- transaction ---------------------------------------------------------

DbTransaction::DbTransaction(std::shared_ptr<SqlConnection> connection) : m_conn(std::move(connection)) {
    static int counter = 0;
    if (!m_conn)
        return;
    m_name = QStringLiteral("tx%1").arg(++counter);
    m_active = m_conn->execute(QStringLiteral("SAVEPOINT ") + m_name);
}

DbTransaction::~DbTransaction() {
    rollback();
}

bool DbTransaction::commit() {
    if (!m_active)
        return false;
    m_active = false;
    if (m_conn->execute(QStringLiteral("RELEASE ") + m_name))
        return true;
    undo();
    return false;
}

void DbTransaction::rollback() {
    if (!m_active)
        return;
    m_active = false;
    undo();
}

void DbTransaction::undo() {
    const bool undone = m_conn->execute(QStringLiteral("ROLLBACK TO ") + m_name) &&
                        m_conn->execute(QStringLiteral("RELEASE ") + m_name);
    // A savepoint that could not be taken back must not leave the
    // connection inside a transaction that a later write would commit.
    if (!undone && !sqlite3_get_autocommit(m_conn->handle()))
        sqlite3_exec(m_conn->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// ---- write freeze --------------------------------------------------------

DatabaseWriteFreeze::DatabaseWriteFreeze(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile())
        return;
    m_file = info.canonicalFilePath();
    ++frozenFiles()[m_file];
    if (const std::shared_ptr<SqlConnection> conn = liveConnectionOn(m_file))
        m_whole = setQueryOnly(conn->handle(), true) && sqlite3_get_autocommit(conn->handle()) != 0;
}

DatabaseWriteFreeze::~DatabaseWriteFreeze() {
    if (m_file.isEmpty())
        return;
    const auto it = frozenFiles().find(m_file);
    if (it == frozenFiles().end() || --it->second > 0)
        return;
    frozenFiles().erase(it);
    if (const std::shared_ptr<SqlConnection> conn = liveConnectionOn(m_file))
        setQueryOnly(conn->handle(), false);
}

// ---- database handle -----------------------------------------------------

DatabaseHandle::~DatabaseHandle() {
    close();
}

bool DatabaseHandle::open(const QString& file, const QString& password) {
    if (m_conn) {
        if (QFileInfo(file).canonicalFilePath() == m_conn->file())
            return true;
        close();
    }
    m_conn = SqlConnection::open(file, password);
    return bool(m_conn);
}

int DatabaseHandle::query(const QString& sql, const QVariantList& params) {
    if (!m_conn)
        return 0;
    sqlite3_stmt* stmt = m_conn->prepare(sql, params);
    if (!stmt)
        return 0;
    RowSet rs;
    rs.stmt = stmt;
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_finalize(stmt);
        return 0;
    }
    rs.atEnd = rc != SQLITE_ROW;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        rs.names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    const int number = m_nextSet++;
    m_sets.insert(number, rs);
    return number;
}

const DatabaseHandle::RowSet* DatabaseHandle::set(int number) const {
    auto it = m_sets.constFind(number);
    return it == m_sets.constEnd() ? nullptr : &it.value();
}

bool DatabaseHandle::first(int number) {
    auto it = m_sets.find(number);
    if (it == m_sets.end())
        return false;
    sqlite3_reset(it->stmt);
    const int rc = sqlite3_step(it->stmt);
    it->atEnd = rc != SQLITE_ROW;
    it->failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return !it->atEnd;
}

bool DatabaseHandle::atEnd(int number) const {
    const RowSet* rs = set(number);
    return !rs || rs->atEnd;
}

bool DatabaseHandle::next(int number) {
    auto it = m_sets.find(number);
    if (it == m_sets.end() || it->atEnd)
        return false;
    const int rc = sqlite3_step(it->stmt);
    it->atEnd = rc != SQLITE_ROW;
    it->failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return !it->atEnd;
}

QVariant DatabaseHandle::read(int number, const QString& field) const {
    const RowSet* rs = set(number);
    if (!rs || rs->atEnd)
        return QVariant();
    const int i = indexOfName(rs->names, field);
    return i < 0 ? QVariant() : columnValue(rs->stmt, i);
}

QVariant DatabaseHandle::read(int number, int position) const {
    const RowSet* rs = set(number);
    if (!rs || rs->atEnd || position < 1 || position > rs->names.size())
        return QVariant();
    return columnValue(rs->stmt, position - 1);
}

QString DatabaseHandle::readText(int number, const QString& field) const {
    const QVariant v = read(number, field);
    return v.isNull() ? QString() : v.toString();
}

double DatabaseHandle::readNumber(int number, const QString& field) const {
    return read(number, field).toDouble();
}

bool DatabaseHandle::failed(int number) const {
    const RowSet* rs = set(number);
    return !rs || rs->failed;
}

void DatabaseHandle::closeSet(int number) {
    auto it = m_sets.find(number);
    if (it == m_sets.end())
        return;
    sqlite3_finalize(it->stmt);
    m_sets.erase(it);
}

bool DatabaseHandle::execute(const QString& sql, const QVariantList& params) {
    return m_conn && m_conn->execute(sql, params);
}

void DatabaseHandle::close() {
    for (auto& rs : m_sets)
        sqlite3_finalize(rs.stmt);
    m_sets.clear();
    m_conn.reset();
}

// ---- connection object ---------------------------------------------------

bool Connection::connect(const QString& file, const QString& password) {
    m_conn = SqlConnection::open(file, password);
    return bool(m_conn);
}

bool Connection::execute(const QString& sql, const QVariantList& params) {
    return m_conn && m_conn->execute(sql, params);
}

void Connection::disconnect() {
    m_conn.reset();
}

// ---- record set ----------------------------------------------------------

namespace {

// The few statements a record set steps its rows with ("the row after this
// key", "the row of this key"), prepared once per connection and reset for
// each use: a walk of a big table would otherwise prepare two per row.
// Attached to the connection, so they are finalized before it closes.
class RowStatements {
public:
    explicit RowStatements(SqlConnection& db) : m_db(db.handle()) {}
    ~RowStatements() {
        for (const Entry& e : m_entries)
            sqlite3_finalize(e.stmt);
    }
    RowStatements(const RowStatements&) = delete;
    RowStatements& operator=(const RowStatements&) = delete;

    // The statement of sql, bound to params; null when it cannot be
    // prepared. Each use counts as a statement run for the fault seam.
    sqlite3_stmt* take(const QString& sql, const QVariantList& params) {
        if (faultHere()) {
            qWarning("SQL statement failed by the fault seam");
            return nullptr;
        }
        sqlite3_stmt* stmt = find(sql);
        if (!stmt) {
            const QByteArray u = sql.toUtf8();
            if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &stmt, nullptr) != SQLITE_OK) {
                qWarning("SQL prepare failed: %s", sqlite3_errmsg(m_db));
                sqlite3_finalize(stmt);
                return nullptr;
            }
            // The conditions of a run's sets are few; a stale one gives way.
            if (m_entries.size() >= kKept) {
                sqlite3_finalize(m_entries.front().stmt);
                m_entries.erase(m_entries.begin());
            }
            m_entries.push_back({sql, stmt});
        }
        sqlite3_clear_bindings(stmt);
        bindParams(stmt, params);
        return stmt;
    }

private:
    static constexpr size_t kKept = 32;
    struct Entry {
        QString sql;
        sqlite3_stmt* stmt;
    };
    sqlite3_stmt* find(const QString& sql) const {
        for (const Entry& e : m_entries)
            if (e.sql == sql)
                return e.stmt;
        return nullptr;
    }
    sqlite3* m_db;
    std::vector<Entry> m_entries;
};

// Resets a kept statement once its use is over: a statement left stepped
// would hold a read of the file open.
struct KeptUse {
    sqlite3_stmt* stmt;
    ~KeptUse() {
        if (stmt)
            sqlite3_reset(stmt);
    }
};

// As SqlConnection::scalar, through a kept statement.
DbValue keptScalar(SqlConnection& db, const QString& sql, const QVariantList& params) {
    const KeptUse use{db.attached<RowStatements>().take(sql, params)};
    if (!use.stmt)
        return DbValue(DbValue::State::Failed);
    const int rc = sqlite3_step(use.stmt);
    if (rc == SQLITE_ROW)
        return DbValue(DbValue::State::Row, columnValue(use.stmt, 0));
    return DbValue(rc == SQLITE_DONE ? DbValue::State::NoRow : DbValue::State::Failed);
}

// As SqlConnection::forEach, through a kept statement.
bool keptForEach(SqlConnection& db, const QString& sql, const QVariantList& params,
                 const std::function<void(const SqlConnection::Row&)>& row) {
    const KeptUse use{db.attached<RowStatements>().take(sql, params)};
    if (!use.stmt)
        return false;
    int rc;
    const SqlConnection::Row r{use.stmt};
    while ((rc = sqlite3_step(use.stmt)) == SQLITE_ROW)
        row(r);
    return rc == SQLITE_DONE;
}

} // namespace

RecordSet::~RecordSet() {
    close();
}

std::shared_ptr<SqlConnection> RecordSet::conn() const {
    return m_conn;
}

QString RecordSet::where(const QString& extra) const {
    QStringList parts;
    if (!m_where.isEmpty())
        parts << QLatin1Char('(') + m_where + QLatin1Char(')');
    if (!extra.isEmpty())
        parts << extra;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

bool RecordSet::open(const QString& source, int kind, const QVariantList& params) {
    close();
    m_error.clear();
    m_conn = m_connection ? m_connection->connection() : nullptr;
    if (!m_conn) {
        m_error = QStringLiteral("not connected");
        return false;
    }
    m_params = params;
    m_table.clear();
    m_where.clear();
    m_orderBy.clear();
    m_rowIds.clear();
    m_rows.clear();
    m_readOnlyNames.clear();
    m_pos = -1;
    m_failed = false;

    if (kind == Table) {
        m_table = source.trimmed();
    } else {
        static const QRegularExpression simple(
            QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([^\\s;()]+)"
                           "(?:\\s+where\\s+(.*?))?(?:\\s+order\\s+by\\s+(.*?))?\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const auto m = simple.match(source);
        if (m.hasMatch()) {
            m_table = m.captured(1);
            m_where = m.captured(2).trimmed();
            m_orderBy = m.captured(3).trimmed();
        }
    }

    if (!m_table.isEmpty()) {
        m_writable = true;
        m_keyset = m_orderBy.isEmpty() || m_orderBy.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0;
        if (!m_keyset) {
            const bool ok = m_conn->forEach(
                QStringLiteral("SELECT rowid FROM ") + m_table + where({}) + QStringLiteral(" ORDER BY ") +
                    m_orderBy,
                m_params, [this](const SqlConnection::Row& r) { m_rowIds.push_back(r.integer(0)); });
            if (!ok) {
                m_error = m_conn->lastError();
                return false;
            }
        } else {
            // Refuse a bad query now rather than at the first move.
            sqlite3_stmt* probe = m_conn->prepare(QStringLiteral("SELECT rowid FROM ") + m_table + where({}) +
                                                      QStringLiteral(" LIMIT 0"),
                                                  m_params);
            if (!probe) {
                m_error = m_conn->lastError();
                return false;
            }
            sqlite3_finalize(probe);
        }
    } else {
        // Anything else is read as it stands, once.
        m_writable = false;
        m_keyset = false;
        bool named = false;
        const bool ok = m_conn->forEach(source, m_params, [this, &named](const SqlConnection::Row& r) {
            if (!named) {
                for (int i = 0; i < r.columnCount(); ++i)
                    m_readOnlyNames << r.columnName(i);
                named = true;
            }
            QVariantList row;
            row.reserve(r.columnCount());
            for (int i = 0; i < r.columnCount(); ++i)
                row << r.value(i);
            m_rows.push_back(std::move(row));
        });
        if (!ok) {
            m_error = m_conn->lastError();
            return false;
        }
    }
    m_open = true;
    first();
    return true;
}

int RecordSet::recordCount() {
    if (!m_open)
        return 0;
    if (!m_writable)
        return int(m_rows.size());
    if (!m_keyset)
        return int(m_rowIds.size());
    const DbValue count =
        m_conn->scalar(QStringLiteral("SELECT count(*) FROM ") + m_table + where({}), m_params);
    noteRead(!count.failed());
    return count.toInt();
}

bool RecordSet::noteRead(bool ok) const {
    if (!ok) {
        m_failed = true;
        m_error = m_conn ? m_conn->lastError() : QStringLiteral("not open");
    }
    return ok;
}

bool RecordSet::atEnd() const {
    return !m_open || (m_rowId < 0 && !m_isNew);
}

void RecordSet::moveTo(qint64 rowId) {
    m_rowId = rowId;
    m_isNew = false;
    m_deleted = false;
    m_loaded = false;
}

void RecordSet::first() {
    if (!m_open)
        return;
    storeIfPending();
    if (!m_writable) {
        m_pos = m_rows.empty() ? -1 : 0;
        moveTo(m_pos < 0 ? -1 : 0);
        return;
    }
    if (!m_keyset) {
        m_pos = m_rowIds.empty() ? -1 : 0;
        moveTo(m_pos < 0 ? -1 : m_rowIds[0]);
        return;
    }
    const DbValue id = keptScalar(*m_conn,
                                  QStringLiteral("SELECT rowid FROM ") + m_table + where({}) +
                                      QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                  m_params);
    noteRead(!id.failed());
    moveTo(id.found() ? id.toLongLong() : -1);
}

void RecordSet::next() {
    if (!m_open || atEnd())
        return;
    storeIfPending();
    if (!m_writable || !m_keyset) {
        const size_t size = m_writable ? m_rowIds.size() : m_rows.size();
        if (m_pos >= 0 && size_t(m_pos + 1) < size) {
            ++m_pos;
            moveTo(m_writable ? m_rowIds[m_pos] : m_pos);
        } else {
            m_pos = -1;
            moveTo(-1);
        }
        return;
    }
    QVariantList params = m_params;
    params << m_rowId;
    const DbValue id =
        keptScalar(*m_conn,
                   QStringLiteral("SELECT rowid FROM ") + m_table + where(QStringLiteral("rowid > ?")) +
                       QStringLiteral(" ORDER BY rowid LIMIT 1"),
                   params);
    noteRead(!id.failed());
    moveTo(id.found() ? id.toLongLong() : -1);
}

FindResult RecordSet::find(const QString& column, const QString& value) {
    using State = FindResult::State;
    if (!m_open)
        return State::Failed;
    if (m_failed)
        return State::Failed; // the move before it did not read
    if (atEnd())
        return State::NotFound;
    storeIfPending();
    if (!m_writable) {
        const int col = indexOfName(m_readOnlyNames, column);
        for (int i = m_pos; col >= 0 && i >= 0 && size_t(i) < m_rows.size(); ++i) {
            if (m_rows[i][col].toString() == value) {
                m_pos = i;
                moveTo(i);
                return State::Found;
            }
        }
        m_pos = -1;
        moveTo(-1);
        return State::NotFound;
    }
    const QString cond = quoteIdent(column) + QStringLiteral(" = ?");
    if (m_keyset) {
        QVariantList params = m_params;
        params << m_rowId << value;
        const DbValue id = keptScalar(*m_conn,
                                      QStringLiteral("SELECT rowid FROM ") + m_table +
                                          where(QStringLiteral("rowid >= ? AND ") + cond) +
                                          QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                      params);
        moveTo(id.found() ? id.toLongLong() : -1);
        if (!noteRead(!id.failed()))
            return State::Failed;
        return id.found() ? State::Found : State::NotFound;
    }
    QVariantList params = m_params;
    params << value;
    QSet<qint64> hits;
    const bool read = m_conn->forEach(QStringLiteral("SELECT rowid FROM ") + m_table + where(cond), params,
                                      [&hits](const SqlConnection::Row& r) { hits.insert(r.integer(0)); });
    if (!noteRead(read)) {
        m_pos = -1;
        moveTo(-1);
        return State::Failed;
    }
    for (size_t i = size_t(m_pos); i < m_rowIds.size(); ++i) {
        if (hits.contains(m_rowIds[i])) {
            m_pos = int(i);
            moveTo(m_rowIds[i]);
            return State::Found;
        }
    }
    m_pos = -1;
    moveTo(-1);
    return State::NotFound;
}

void RecordSet::loadCurrent() const {
    if (m_loaded)
        return;
    m_loaded = true;
    m_values.clear();
    if (m_rowId < 0 || m_isNew || m_deleted) {
        return;
    }
    if (!m_writable) {
        m_names = m_readOnlyNames;
        m_values = m_rows[size_t(m_rowId)];
        return;
    }
    m_names.clear();
    const bool read =
        keptForEach(*m_conn, QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE rowid = ?"),
                    {m_rowId}, [this](const SqlConnection::Row& r) {
                        for (int i = 0; i < r.columnCount(); ++i) {
                            m_names << r.columnName(i);
                            m_values << r.value(i);
                        }
                    });
    if (!noteRead(read)) {
        // Half a row is no row.
        m_names.clear();
        m_values.clear();
    }
}

QVariant RecordSet::read(const QString& column) const {
    if (atEnd())
        return QVariant();
    for (auto it = m_pending.crbegin(); it != m_pending.crend(); ++it)
        if (it->first.compare(column, Qt::CaseInsensitive) == 0)
            return it->second;
    loadCurrent();
    const int i = indexOfName(m_names, column);
    return i < 0 || i >= m_values.size() ? QVariant() : m_values[i];
}

void RecordSet::writeValue(const QString& column, const QVariant& value) {
    if (!m_writable || atEnd() || m_deleted)
        return;
    for (auto& p : m_pending) {
        if (p.first.compare(column, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_pending.append({column, value});
}

void RecordSet::writeText(const QString& column, const QString& text) {
    writeValue(column, text);
}
void RecordSet::writeNumber(const QString& column, double value) {
    writeValue(column, value);
}

void RecordSet::writeDate(const QString& column, const QDateTime& when, DateMode mode) {
    writeValue(column, mode == DayOnly ? dayValue(when.date()) : dateTimeValue(when));
}

void RecordSet::writeDate(const QString& column, const QDate& day, DateMode mode) {
    writeDate(column, QDateTime(day, QTime(0, 0)), mode);
}

void RecordSet::addNew() {
    if (!m_open || !m_writable)
        return;
    storeIfPending();
    m_rowId = -1;
    m_isNew = true;
    m_deleted = false;
    m_loaded = false;
}

bool RecordSet::storeIfPending() {
    if (m_pending.isEmpty() && !m_isNew)
        return true;
    return store();
}

bool RecordSet::store() {
    if (!m_open || !m_writable)
        return false;
    if (m_failed) {
        // A set that could not read its file writes nothing through it.
        m_pending.clear();
        return false;
    }
    if (!m_isNew && m_pending.isEmpty())
        return true;
    QStringList cols;
    QVariantList values;
    for (const auto& p : m_pending) {
        cols << quoteIdent(p.first);
        values << p.second;
    }
    bool ok;
    if (m_isNew) {
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" DEFAULT VALUES")
                                : QStringLiteral("INSERT INTO ") + m_table + QStringLiteral(" (") +
                                      cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                                      QStringList(cols.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                                      QLatin1Char(')');
        ok = m_conn->execute(sql, values);
        if (ok) {
            m_pending.clear();
            moveTo(m_conn->lastInsertRowId());
        }
    } else {
        QStringList sets;
        for (const QString& c : cols)
            sets << c + QStringLiteral(" = ?");
        values << m_rowId;
        ok = m_conn->execute(QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") +
                                 sets.join(QLatin1Char(',')) + QStringLiteral(" WHERE rowid = ?"),
                             values);
        ok = ok && m_conn->changes() == 1;
        m_loaded = false;
    }
    // A failed write is not tried again at the next move.
    m_pending.clear();
    if (!ok) {
        m_error = m_conn->lastError();
        if (m_isNew)
            moveTo(-1);
    }
    return ok;
}

bool RecordSet::deleteCurrent() {
    if (!m_open || !m_writable || atEnd() || m_isNew || m_deleted)
        return false;
    m_pending.clear();
    const bool ok =
        m_conn->execute(QStringLiteral("DELETE FROM ") + m_table + QStringLiteral(" WHERE rowid = ?"),
                        {m_rowId}) &&
        m_conn->changes() == 1;
    if (ok) {
        m_deleted = true;
        m_loaded = false;
    } else {
        m_error = m_conn->lastError();
    }
    return ok;
}

bool RecordSet::close() {
    bool ok = true;
    if (m_open)
        ok = storeIfPending();
    m_open = false;
    m_pending.clear();
    m_rowIds.clear();
    m_rows.clear();
    m_rowId = -1;
    m_isNew = false;
    m_loaded = false;
    m_conn.reset();
    return ok;
}
