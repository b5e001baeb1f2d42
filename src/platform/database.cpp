#define SQLITE_HAS_CODEC 1
#include "platform/database.h"

#include "platform/numbertext.h"
#include "platform/rowtotals.h"
#include "platform/statement.h"
#include "platform/storeddate.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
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

// row_keys(rowid, low, high): the keys of the rows the query visits,
// gathered inside the query into the vector that rowKeys gives it (on this
// thread, for the one step that runs the query), ascending. Stepping a
// statement once per row costs more than the scan itself when most of a
// big table matches. Low and high are the table's least and greatest rowid:
// within a range that is not too wide the keys are gathered as a bitmap
// over it, which an index scan's order does not disturb and which gives
// the keys ascending in one pass, into a vector of exactly their number.
// The vector is the listing itself: at a million members every copy or
// regrowth of the keys is 8 MB more passing through memory.
struct KeyGathering {
    RowKeys* keys = nullptr;
    std::vector<quint64> bits; // a bit per rowid from low on; empty: keys gathered as they come
    qint64 low = 0;
    quint64 range = 0;
};
thread_local KeyGathering* tKeysGathered = nullptr;
// A range as wide takes a bitmap of 2 MB.
constexpr quint64 kWidestBitmapRange = quint64(1) << 24;
// The rowids a word of a bitmap holds, a bit each.
constexpr unsigned kBitsPerWord = 64;
// Keys gathered as they came are sorted through a bitmap unless it would
// take more words than keys, and this many besides (32 KB).
constexpr size_t kBitmapSortSpareWords = 4096;

// Sets the bit of the rowid offset from a bitmap's low.
void setKeyBit(std::vector<quint64>& bits, quint64 offset) {
    bits[size_t(offset / kBitsPerWord)] |= quint64(1) << (offset % kBitsPerWord);
}

// Gives key each rowid a bitmap from low holds, ascending.
template <class Key> void forEachKeyOf(const std::vector<quint64>& bits, qint64 low, Key key) {
    for (size_t w = 0; w < bits.size(); ++w) {
        for (quint64 word = bits[w]; word; word &= word - 1) {
            const quint64 offset = quint64(w) * kBitsPerWord + unsigned(__builtin_ctzll(word));
            key(qint64(quint64(low) + offset));
        }
    }
}

// The aggregate's own state, which SQLite keeps zeroed until the first row.
struct KeysAggregate {
    KeyGathering* gathering;
};

// Moves the keys of the bitmap into the vector, ascending, after those there.
void spillBits(KeyGathering& g) {
    if (g.bits.empty())
        return;
    size_t count = 0;
    for (const quint64 word : g.bits)
        count += size_t(__builtin_popcountll(word));
    g.keys->reserve(g.keys->size() + count);
    forEachKeyOf(g.bits, g.low, [&g](qint64 key) { g.keys->push_back(key); });
    g.bits = {};
}

void rowKeysStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* a = static_cast<KeysAggregate*>(sqlite3_aggregate_context(ctx, sizeof(KeysAggregate)));
    if (!a)
        return sqlite3_result_error_nomem(ctx);
    try {
        if (!a->gathering) {
            a->gathering = tKeysGathered;
            if (!a->gathering)
                return sqlite3_result_error(ctx, "row_keys outside rowKeys", -1);
            KeyGathering& g = *a->gathering;
            const qint64 low = sqlite3_value_int64(argv[1]);
            const qint64 high = sqlite3_value_int64(argv[2]);
            // The span, not the count: the whole 64-bit range counts 2^64.
            const quint64 span = keySpan(low, high);
            if (high >= low && span < kWidestBitmapRange) {
                g.low = low;
                g.range = span + 1;
                g.bits.assign(size_t(g.range / kBitsPerWord + 1), 0);
            }
        }
        KeyGathering& g = *a->gathering;
        const qint64 key = sqlite3_value_int64(argv[0]);
        if (!g.bits.empty()) {
            const quint64 offset = quint64(key) - quint64(g.low);
            if (offset < g.range) {
                setKeyBit(g.bits, offset);
                return;
            }
            // Outside the range read with the rows: gathered as they come from here on.
            spillBits(g);
        }
        g.keys->push_back(key);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    }
}

// Ascending order for keys gathered as they came: a table scan delivers it
// already, an index scan in the index's order. Keys of one table are
// unique, so a bitmap over their range sorts them in linear time when the
// range is not much wider than the count.
void sortKeys(qint64* keys, size_t count) {
    qint64* end = keys + count;
    if (std::is_sorted(keys, end))
        return;
    const auto [lo, hi] = std::minmax_element(keys, end);
    const qint64 low = *lo;
    const unsigned long long range =
        static_cast<unsigned long long>(*hi) - static_cast<unsigned long long>(low);
    if (range / kBitsPerWord > count + kBitmapSortSpareWords) {
        std::sort(keys, end);
        return;
    }
    std::vector<quint64> bits(size_t(range / kBitsPerWord + 1), 0);
    for (const qint64* k = keys; k != end; ++k)
        setKeyBit(bits, quint64(*k) - quint64(low));
    size_t out = 0;
    forEachKeyOf(bits, low, [keys, &out](qint64 key) { keys[out++] = key; });
}

void rowKeysFinal(sqlite3_context* ctx) {
    auto* a = static_cast<KeysAggregate*>(sqlite3_aggregate_context(ctx, 0));
    // Also when SQLite lets an aggregate go after the step that ran it (the
    // gathering is gone then).
    if (!a || !a->gathering || a->gathering != tKeysGathered)
        return sqlite3_result_null(ctx);
    KeyGathering& g = *a->gathering;
    try {
        spillBits(g);
    } catch (const std::bad_alloc&) {
        return sqlite3_result_error_nomem(ctx);
    }
    sortKeys(g.keys->data(), g.keys->size());
    sqlite3_result_int64(ctx, sqlite3_int64(g.keys->size()));
}

// cent_totals(rowid, value, ...): each value added up over the rows as a
// totals row adds it (CentTotal), in the order the query visits them, as one
// blob of native doubles; an empty blob for no rows, NULL when the rows did
// not come in rowid order (an index's), since a totals row adds in stored order.
constexpr int kMaxCentTotals = 8;
struct CentSumming {
    CentTotal totals[kMaxCentTotals];
    sqlite3_int64 last;
    int count;
    bool started;
    bool unordered;
};

void centTotalsStep(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 2 || argc - 1 > kMaxCentTotals)
        return sqlite3_result_error(ctx, "cent_totals: 1 to 8 values", -1);
    auto* s = static_cast<CentSumming*>(sqlite3_aggregate_context(ctx, sizeof(CentSumming)));
    if (!s)
        return sqlite3_result_error_nomem(ctx);
    const sqlite3_int64 key = sqlite3_value_int64(argv[0]);
    if (!s->started) {
        for (CentTotal& total : s->totals)
            std::construct_at(&total);
        s->count = argc - 1;
        s->started = true;
    } else if (key < s->last) {
        s->unordered = true;
    }
    s->last = key;
    for (int i = 1; i < argc; ++i)
        s->totals[i - 1].add(sqlite3_value_double(argv[i]));
}

void centTotalsFinal(sqlite3_context* ctx) {
    auto* s = static_cast<CentSumming*>(sqlite3_aggregate_context(ctx, 0));
    if (!s)
        return sqlite3_result_zeroblob(ctx, 0);
    if (s->unordered)
        return sqlite3_result_null(ctx);
    double values[kMaxCentTotals];
    for (int i = 0; i < s->count; ++i)
        values[i] = s->totals[i].value();
    sqlite3_result_blob(ctx, values, int(size_t(s->count) * sizeof(double)), SQLITE_TRANSIENT);
}

void registerFunctions(sqlite3* db) {
    sqlite3_create_function_v2(db, "row_keys", 3, SQLITE_UTF8, nullptr, nullptr, rowKeysStep, rowKeysFinal,
                               nullptr);
    sqlite3_create_function_v2(db, "cent_totals", -1, SQLITE_UTF8, nullptr, nullptr, centTotalsStep,
                               centTotalsFinal, nullptr);
}

// The row_keys call of a listing of table: the keys go into the vector
// that stepGatheringKeys gives, over the table's rowid range (each end one
// step down the table's b-tree).
QString rowKeysCall(const QString& table) {
    return QStringLiteral("row_keys(rowid, (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1))")
        .arg(table);
}

// Steps a statement with a row_keys column to its one row, the keys
// gathered into keys; false when it gave no row.
bool stepGatheringKeys(sqlite3_stmt* stmt, RowKeys& keys) {
    KeyGathering gathering;
    gathering.keys = &keys;
    tKeysGathered = &gathering;
    const bool read = sqlite3_step(stmt) == SQLITE_ROW;
    tKeysGathered = nullptr;
    // A listing of a few rows of a big table keeps no more than it holds.
    if (read && keys.capacity() / 2 > keys.size())
        keys.shrink_to_fit();
    return read;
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

QString quotedIdentifier(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

RowFilter dayRangeFilter(const QString& column, const QDate& first, const QDate& last) {
    const QString quoted = quotedIdentifier(column);
    return {quoted + QStringLiteral(" >= ? AND ") + quoted + QStringLiteral(" < ?"),
            dayRangeBounds(first, last)};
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

namespace {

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

} // namespace

int StatementRow::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

bool StatementRow::isNull(int index) const {
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

QVariant StatementRow::value(int index) const {
    return columnValue(m_stmt, index);
}

QString StatementRow::text(int index) const {
    if (sqlite3_column_type(m_stmt, index) == SQLITE_NULL)
        return QString();
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, index));
}

QByteArrayView StatementRow::utf8(int index) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    return p ? QByteArrayView(p, sqlite3_column_bytes(m_stmt, index)) : QByteArrayView();
}

double StatementRow::number(int index) const {
    return sqlite3_column_double(m_stmt, index);
}

qint64 StatementRow::integer(int index) const {
    return sqlite3_column_int64(m_stmt, index);
}

QString StatementRow::columnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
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
    if (!key.isEmpty())
        conn->m_kdfIterations = int(runPragma(*conn, "PRAGMA kdf_iter;"));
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
    const Row r(stmt);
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

std::optional<RowKeys> SqlConnection::rowKeys(const QString& table, const QString& where,
                                              const QVariantList& params) {
    QString sql = QStringLiteral("SELECT ") + rowKeysCall(table) + QStringLiteral(" FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sqlite3_stmt* stmt = prepare(sql, params);
    if (!stmt)
        return std::nullopt;
    RowKeys keys;
    const bool read = stepGatheringKeys(stmt, keys);
    sqlite3_finalize(stmt);
    if (!read)
        return std::nullopt;
    return keys;
}

namespace {

// Beyond this sum of the kept hundredths' absolute values, the values the
// kept totals count as whole cents (each off them by at most 1e-13 of its
// size) could together stray by half a cent.
constexpr qint64 kLargestKeptSize = 4'000'000'000'000;

// The columns of the statement that lists every row's keys with the kept
// totals, in the order it selects them: the keys, each summed column's kept
// total, the count of values left out, the size, and the count of totals
// rows.
struct KeptTotalsColumns {
    static constexpr int keys = 0;
    static constexpr int firstTotal = keys + 1;
    explicit KeptTotalsColumns(qsizetype summed)
        : leftOut(firstTotal + int(summed)), size(leftOut + 1), rows(size + 1) {}
    const int leftOut;
    const int size;
    const int rows;
};

// Every row's keys and the kept totals, from one statement so that both see
// the file at one moment; nothing when the totals are not there or do not
// hold the rows' sum to the cent (the caller then adds the rows up).
std::optional<KeysAndTotals> keysWithKeptTotals(SqlConnection& db, const QString& table,
                                                const QStringList& summed, const KeptTotals& kept) {
    const QString from = QStringLiteral(" FROM ") + kept.table + QLatin1Char(')');
    QString sql = QStringLiteral("SELECT ") + rowKeysCall(table);
    for (const QString& column : summed + QStringList{kept.leftOut, kept.size})
        sql += QStringLiteral(", (SELECT ") + quotedIdentifier(column) + from;
    sql += QStringLiteral(", (SELECT count(*)") + from + QStringLiteral(" FROM ") + table;
    sqlite3_stmt* stmt = db.prepare(sql, {});
    if (!stmt)
        return std::nullopt;
    std::optional<KeysAndTotals> out;
    RowKeys keys;
    if (stepGatheringKeys(stmt, keys)) {
        const KeptTotalsColumns column(summed.size());
        bool whole = true;
        for (int i = column.firstTotal; i <= column.rows; ++i)
            whole = whole && sqlite3_column_type(stmt, i) == SQLITE_INTEGER;
        const auto at = [stmt](int i) { return qint64(sqlite3_column_int64(stmt, i)); };
        if (whole && at(column.leftOut) == 0 && at(column.size) >= 0 && at(column.size) < kLargestKeptSize &&
            at(column.rows) == 1) {
            out.emplace();
            out->keys = std::move(keys);
            out->totals.emplace();
            for (int i = column.firstTotal; i < column.leftOut; ++i)
                out->totals->push_back(double(at(i)) / 100);
        }
    }
    sqlite3_finalize(stmt);
    return out;
}

} // namespace

std::optional<KeysAndTotals> rowKeysAndTotals(SqlConnection& db, const QString& table,
                                              const QStringList& summed, const RowFilter& filter,
                                              const KeptTotals& kept) {
    if (filter.where.isEmpty() && !kept.table.isEmpty() && !summed.isEmpty()) {
        if (std::optional<KeysAndTotals> listed = keysWithKeptTotals(db, table, summed, kept))
            return listed;
    }
    QString sql = QStringLiteral("SELECT ") + rowKeysCall(table);
    if (!summed.isEmpty()) {
        QStringList fields;
        for (const QString& column : summed)
            fields << quotedIdentifier(column);
        sql +=
            QStringLiteral(", cent_totals(rowid, ") + fields.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    sql += QStringLiteral(" FROM ") + table;
    if (!filter.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter.where;
    sqlite3_stmt* stmt = db.prepare(sql, filter.params);
    if (!stmt)
        return std::nullopt;
    std::optional<KeysAndTotals> out;
    RowKeys keys;
    if (stepGatheringKeys(stmt, keys)) {
        out.emplace();
        out->keys = std::move(keys);
        if (summed.isEmpty()) {
            out->totals.emplace();
        } else if (sqlite3_column_type(stmt, 1) != SQLITE_NULL) {
            out->totals.emplace(size_t(summed.size()), 0.0);
            const auto bytes = size_t(sqlite3_column_bytes(stmt, 1));
            if (const void* blob = sqlite3_column_blob(stmt, 1);
                blob && bytes == out->totals->size() * sizeof(double))
                std::memcpy(out->totals->data(), blob, bytes);
        }
    }
    sqlite3_finalize(stmt);
    return out;
}

qint64 SqlConnection::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(m_db);
}
int SqlConnection::changes() const {
    return sqlite3_changes(m_db);
}

// ---- transaction ---------------------------------------------------------

DbTransaction::DbTransaction(std::shared_ptr<SqlConnection> connection) : m_conn(std::move(connection)) {
    // Taken on readers of other threads too.
    static std::atomic<int> counter = 0;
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
