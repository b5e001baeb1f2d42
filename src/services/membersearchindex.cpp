#include "services/membersearchindex.h"

#include "platform/memoryreturn.h"
#include "platform/statement.h"
#include "services/membertable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The bits set in each byte value.
constexpr auto kBitsSet = [] {
    std::array<unsigned char, 256> bits{};
    for (int v = 1; v < 256; ++v)
        bits[size_t(v)] = static_cast<unsigned char>(bits[size_t(v / 2)] + (v & 1));
    return bits;
}();

// A mark for every this many cells.
constexpr size_t kMarkEvery = 64;

const QString kColumnNames[MemberSearchIndex::Columns] = {MemberColumn::name, MemberColumn::cardNumber,
                                                          MemberColumn::phone, MemberColumn::mnemonic};

// The indexed columns in Column order: "姓名, 卡号, 联系方式, 助记码".
QString columnList() {
    return QStringList(std::begin(kColumnNames), std::end(kColumnNames)).join(QStringLiteral(", "));
}

bool isUpperAscii(char c) {
    return c >= 'A' && c <= 'Z';
}

// A-Z lowered and nothing else, as LIKE compares; the same buffer when
// there is nothing to lower.
QByteArray foldAscii(const QByteArray& text) {
    const char* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && !isUpperAscii(p[i]))
        ++i;
    if (i == n)
        return text;
    QByteArray out(p, n);
    char* q = out.data();
    for (; i < n; ++i)
        if (isUpperAscii(q[i]))
            q[i] = char(q[i] + ('a' - 'A'));
    return out;
}

// Where the cell after the one holding byte at starts.
template <class Cells> qsizetype nextCell(const Cells& cells, qsizetype at) {
    const auto size = qsizetype(cells.size());
    const auto* nul = static_cast<const char*>(std::memchr(cells.data() + at, 0, size_t(size - at)));
    return nul ? nul - cells.data() + 1 : size;
}

// Calls hit(row) for the rows in [first, last) whose cell holds needle (at
// its start when atStart), in order, until hit gives true. The cells of
// those rows lie in [firstStart, lastStart). One pass over the bytes, sixteen
// at a time: places where the needle's first and last bytes both are, then
// compared whole, and the NULs before them counted for their row. Several
// times faster than a memmem per hit on short needles over digits.
template <class Cells, class Hit>
void scanRows(const Cells& cells, const QByteArray& needle, size_t first, size_t last, qsizetype firstStart,
              qsizetype lastStart, bool atStart, const Hit& hit) {
    if (first >= last)
        return;
    if (needle.isEmpty()) {
        for (size_t row = first; row < last; ++row)
            if (hit(row))
                return;
        return;
    }
    // No cell holds a NUL.
    if (needle.contains('\0'))
        return;
    const char* base = cells.data();
    const char* want = needle.constData();
    const auto m = size_t(needle.size());
    const qsizetype places = lastStart - qsizetype(m) + 1; // end of the places a hit may start at
    size_t row = first;
    size_t lastHit = size_t(-1);
    const auto found = [&](qsizetype at, size_t inRow) {
        if (inRow == lastHit || (atStart && at > 0 && base[at - 1] != 0))
            return false;
        lastHit = inRow;
        return hit(inRow);
    };
    qsizetype i = firstStart;
#ifdef __SSE2__
    // The NULs are summed per byte lane and added up now and then (a lane
    // holds 255); a chunk with a place counts its own NULs before the place.
    const __m128i zero = _mm_setzero_si128();
    const __m128i head = _mm_set1_epi8(want[0]);
    const __m128i tail = _mm_set1_epi8(want[m - 1]);
    __m128i nulSums = zero;
    int summed = 0;
    const auto addUp = [&] {
        const __m128i sums = _mm_sad_epu8(nulSums, zero);
        row += size_t(_mm_cvtsi128_si32(sums)) + size_t(_mm_extract_epi16(sums, 4));
        nulSums = zero;
        summed = 0;
    };
    for (; i + 16 <= places; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + qsizetype(m) - 1));
        const __m128i nulBytes = _mm_cmpeq_epi8(a, zero);
        auto at16 =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, head), _mm_cmpeq_epi8(b, tail))));
        if (at16) {
            addUp();
            const auto nuls = unsigned(_mm_movemask_epi8(nulBytes));
            while (at16) {
                const auto p = unsigned(__builtin_ctz(at16));
                at16 &= at16 - 1;
                if (m > 2 && std::memcmp(base + i + p + 1, want + 1, m - 2) != 0)
                    continue;
                const unsigned before = nuls & ((1u << p) - 1);
                const size_t inRow = row + kBitsSet[before & 0xff] + kBitsSet[before >> 8];
                if (inRow == lastHit || (atStart && i + p > 0 && base[i + p - 1] != 0))
                    continue;
                lastHit = inRow;
                if (hit(inRow))
                    return;
                // Nothing more of this cell: on to the places after its NUL.
                const unsigned after = nuls & ~((2u << p) - 1);
                at16 &= after ? ~((after & (0u - after)) - 1) : 0u;
            }
        }
        nulSums = _mm_sub_epi8(nulSums, nulBytes);
        if (++summed == 255)
            addUp();
    }
    addUp();
#endif
    for (; i < places; ++i) {
        if (base[i] == 0)
            ++row;
        else if (base[i] == want[0] && std::memcmp(base + i + 1, want + 1, m - 1) == 0 && found(i, row))
            return;
    }
}

// A cell as LIKE reads it: up to its first NUL.
QByteArrayView likeText(const char* text, qsizetype bytes) {
    const void* nul = text ? std::memchr(text, 0, size_t(bytes)) : nullptr;
    return QByteArrayView(text, nul ? static_cast<const char*>(nul) - text : bytes);
}

bool cellHolds(const QByteArray& cell, const QByteArray& needle, bool atStart) {
    return atStart ? cell.startsWith(needle) : cell.contains(needle);
}

} // namespace

std::optional<MemberSearchIndex::Column> MemberSearchIndex::columnNamed(const QString& name) {
    for (int c = 0; c < Columns; ++c)
        if (kColumnNames[c] == name)
            return Column(c);
    return std::nullopt;
}

MemberSearchIndex::MemberSearchIndex(SqlConnection& db) : m_db(db), m_columns(Columns) {
    db.watchTable(MemberTable::name, [this](qint64 rowid) {
        if (m_tooManyChanges)
            return;
        // Past this many a fresh scan is cheaper than reading each row.
        if (m_pending.size() >= std::max<size_t>(4096, m_keys.size() / 8)) {
            m_tooManyChanges = true;
            m_pending.clear();
            return;
        }
        m_pending.push_back(rowid);
    });
}

bool MemberSearchIndex::refresh() {
    const DbValue version = m_db.scalar(QStringLiteral("PRAGMA data_version"));
    if (!version.found())
        return false;
    const bool settled = !transactionOpen(m_db);
    // Another connection's commit is not reported row by row: it changes
    // the file's data version.
    if (!m_built || m_tooManyChanges || (m_unsettled && settled) || version.toLongLong() != m_dataVersion)
        return rebuild(version.toLongLong());
    return m_pending.empty() || readChangedRows();
}

void MemberSearchIndex::Packed::append(QByteArrayView cell, size_t row) {
    if (row % kMarkEvery == 0)
        marks.push_back(quint32(text.size()));
    text.insert(text.end(), cell.begin(), cell.end());
    text.push_back('\0');
}

qsizetype MemberSearchIndex::Packed::cellStart(size_t row) const {
    if (row / kMarkEvery >= marks.size())
        return qsizetype(text.size());
    auto at = qsizetype(marks[row / kMarkEvery]);
    for (size_t r = row % kMarkEvery; r > 0; --r)
        at = nextCell(text, at);
    return at;
}

QByteArrayView MemberSearchIndex::Packed::cell(size_t row) const {
    const qsizetype start = cellStart(row);
    return QByteArrayView(text.data() + start, nextCell(text, start) - 1 - start);
}

namespace {

// The scan reads every page of the member table once; kept in the
// connection's page cache they would only push out the pages of the
// indexes the listings use and stay with the program (64 MB of them at a
// million members). The scan runs with a small cache, and the memory of the
// pages it lets go goes back to the system.
class ScanCache {
public:
    explicit ScanCache(SqlConnection& db) : m_db(db) {
        m_size = runPragma(db, "PRAGMA cache_size");
        runPragma(db, "PRAGMA cache_size = -1024");
    }
    ~ScanCache() {
        runPragma(m_db, "PRAGMA cache_size = " + QByteArray::number(m_size));
        giveFreedMemoryBack();
    }
    ScanCache(const ScanCache&) = delete;
    ScanCache& operator=(const ScanCache&) = delete;

private:
    SqlConnection& m_db;
    qint64 m_size = 0;
};

} // namespace

bool MemberSearchIndex::rebuild(qint64 dataVersion) {
    const ScanCache cache(m_db);
    Statement stmt(m_db, QStringLiteral("SELECT rowid, ") + columnList() + QStringLiteral(" FROM ") +
                             MemberTable::name + QStringLiteral(" ORDER BY rowid"));
    if (!stmt.valid())
        return false;
    Keys keys;
    std::vector<Packed> columns(Columns);
    keys.reserve(m_keys.size());
    for (int c = 0; c < Columns; ++c)
        columns[size_t(c)].text.reserve(m_columns[size_t(c)].text.size());
    while (stmt.step()) {
        const size_t row = keys.size();
        keys.push_back(stmt.integer(0));
        for (int c = 0; c < Columns; ++c) {
            const QByteArrayView text = stmt.utf8(c + 1);
            columns[size_t(c)].append(likeText(text.data(), text.size()), row);
        }
    }
    stmt.finish();
    if (stmt.failed())
        return false;
    finishPacking(columns);
    m_keys = std::move(keys);
    m_keys.shrink_to_fit();
    m_columns = std::move(columns);
    m_changed.clear();
    // Rows written inside a transaction that is still open are read again
    // once it has ended, whichever way it ends.
    const bool settled = !transactionOpen(m_db);
    if (settled)
        m_pending.clear();
    m_tooManyChanges = false;
    m_unsettled = !settled;
    m_dataVersion = dataVersion;
    m_built = true;
    return true;
}

void MemberSearchIndex::finishPacking(std::vector<Packed>& columns) {
    for (Packed& p : columns) {
        p.text.shrink_to_fit();
        p.marks.shrink_to_fit();
        p.folded.clear();
        if (std::any_of(p.text.begin(), p.text.end(), isUpperAscii)) {
            p.folded.reserve(p.text.size());
            std::transform(p.text.begin(), p.text.end(), std::back_inserter(p.folded),
                           [](char c) { return isUpperAscii(c) ? char(c + ('a' - 'A')) : c; });
        }
        p.folded.shrink_to_fit();
    }
}

size_t MemberSearchIndex::rowOf(qint64 rowid) const {
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), rowid);
    return it != m_keys.end() && *it == rowid ? size_t(it - m_keys.begin()) : npos;
}

bool MemberSearchIndex::baseRowEquals(size_t row, const Changed& changed) const {
    for (int c = 0; c < Columns; ++c)
        if (m_columns[size_t(c)].cell(row) != QByteArrayView(changed.text[c]))
            return false;
    return true;
}

bool MemberSearchIndex::readChangedRows() {
    std::sort(m_pending.begin(), m_pending.end());
    m_pending.erase(std::unique(m_pending.begin(), m_pending.end()), m_pending.end());
    Statement stmt(m_db, QStringLiteral("SELECT ") + columnList() + QStringLiteral(" FROM ") +
                             MemberTable::name + QStringLiteral(" WHERE rowid = ?"));
    if (!stmt.valid())
        return false;
    bool ok = true;
    for (const qint64 rowid : m_pending) {
        stmt.bind(1, rowid);
        const bool found = stmt.step();
        if (stmt.failed()) {
            ok = false;
            break;
        }
        Changed changed;
        changed.gone = !found;
        for (int c = 0; !changed.gone && c < Columns; ++c) {
            const QByteArrayView text = stmt.utf8(c);
            if (!text.isNull())
                changed.text[c] = likeText(text.data(), text.size()).toByteArray();
        }
        stmt.reset();
        const size_t row = rowOf(rowid);
        // A row as packed (a write that left the searched texts alone, or
        // a row added and taken away again) needs no change kept.
        if (row == npos ? changed.gone : !changed.gone && baseRowEquals(row, changed))
            m_changed.erase(rowid);
        else
            m_changed[rowid] = std::move(changed);
    }
    stmt.finish();
    if (!ok)
        return false;
    if (!transactionOpen(m_db))
        m_pending.clear();
    if (m_changed.size() > std::max<size_t>(1024, m_keys.size() / 128))
        compact();
    return true;
}

// The changed rows go into the packed buffers, in rowid order.
void MemberSearchIndex::compact() {
    Keys keys;
    std::vector<Packed> columns(Columns);
    keys.reserve(m_keys.size() + m_changed.size());
    qsizetype next[Columns] = {}; // start of the next packed row's cell
    for (int c = 0; c < Columns; ++c)
        columns[size_t(c)].text.reserve(m_columns[size_t(c)].text.size());
    auto changed = m_changed.begin();
    size_t row = 0;
    while (row < m_keys.size() || changed != m_changed.end()) {
        const bool packed =
            changed == m_changed.end() || (row < m_keys.size() && m_keys[row] <= changed->first);
        const bool replaced = packed && changed != m_changed.end() && m_keys[row] == changed->first;
        if (packed && !replaced)
            keys.push_back(m_keys[row]);
        else if (!changed->second.gone)
            keys.push_back(changed->first);
        for (int c = 0; c < Columns; ++c) {
            const Packed& from = m_columns[size_t(c)];
            QByteArrayView cell;
            if (packed) {
                const qsizetype end = nextCell(from.text, next[c]);
                cell = QByteArrayView(from.text.data() + next[c], end - 1 - next[c]);
                next[c] = end;
            }
            if (!packed || replaced)
                cell = changed->second.gone ? QByteArrayView() : QByteArrayView(changed->second.text[c]);
            if (packed && !replaced)
                columns[size_t(c)].append(cell, keys.size() - 1);
            else if (!changed->second.gone)
                columns[size_t(c)].append(cell, keys.size() - 1);
        }
        if (packed)
            ++row;
        if (!packed || replaced)
            ++changed;
    }
    finishPacking(columns);
    m_keys = std::move(keys);
    m_columns = std::move(columns);
    m_changed.clear();
}

std::vector<qint64> MemberSearchIndex::changedKeys() const {
    std::vector<qint64> keys;
    keys.reserve(m_changed.size());
    for (const auto& [rowid, changed] : m_changed)
        keys.push_back(rowid);
    return keys;
}

std::optional<RowKeys> MemberSearchIndex::keysContaining(Column column, const QString& text) {
    if (!refresh())
        return std::nullopt;
    const QByteArray needle = foldAscii(text.toUtf8());
    const Packed& p = m_columns[size_t(column)];
    const std::vector<qint64> changed = changedKeys();
    RowKeys keys;
    // Room for everyone: only the pages the hits fill are ever touched, and
    // the list keeps no growth left behind.
    keys.reserve(m_keys.size() + m_changed.size());
    scanRows(p.searched(false), needle, 0, m_keys.size(), 0, qsizetype(p.text.size()), false,
             [&](size_t row) {
                 const qint64 key = m_keys[row];
                 if (changed.empty() || !std::binary_search(changed.begin(), changed.end(), key))
                     keys.push_back(key);
                 return false;
             });
    if (m_changed.empty())
        return keys;
    const size_t packed = keys.size();
    for (const auto& [rowid, row] : m_changed)
        if (!row.gone && cellHolds(foldAscii(row.text[column]), needle, false))
            keys.push_back(rowid);
    std::inplace_merge(keys.begin(), keys.begin() + qsizetype(packed), keys.end());
    return keys;
}

std::optional<qint64> MemberSearchIndex::firstKeyStartingWith(Column column, const QString& text,
                                                              bool caseSensitive, qint64 from, qint64 to,
                                                              const Accept& accept, bool* ok) {
    *ok = refresh();
    if (!*ok || from >= to)
        return std::nullopt;
    const QByteArray needle = caseSensitive ? text.toUtf8() : foldAscii(text.toUtf8());
    const auto cellOf = [&](const QByteArray& cell) { return caseSensitive ? cell : foldAscii(cell); };
    // The changed rows in the range that start so, ahead of the packed ones.
    std::vector<qint64> extra;
    for (auto it = m_changed.lower_bound(from); it != m_changed.end() && it->first < to; ++it)
        if (!it->second.gone && cellHolds(cellOf(it->second.text[column]), needle, true))
            extra.push_back(it->first);
    const std::vector<qint64> changed = changedKeys();
    std::optional<qint64> found;
    size_t e = 0;
    const auto offer = [&](qint64 key) {
        if (!accept(key))
            return false;
        found = key;
        return true;
    };
    const auto first = size_t(std::lower_bound(m_keys.begin(), m_keys.end(), from) - m_keys.begin());
    const auto last = size_t(std::lower_bound(m_keys.begin(), m_keys.end(), to) - m_keys.begin());
    const Packed& p = m_columns[size_t(column)];
    scanRows(p.searched(caseSensitive), needle, first, last, p.cellStart(first), p.cellStart(last), true,
             [&](size_t row) {
                 const qint64 key = m_keys[row];
                 while (e < extra.size() && extra[e] < key)
                     if (offer(extra[e++]))
                         return true;
                 if (!changed.empty() && std::binary_search(changed.begin(), changed.end(), key))
                     return false;
                 return offer(key);
             });
    while (!found && e < extra.size())
        offer(extra[e++]);
    return found;
}
