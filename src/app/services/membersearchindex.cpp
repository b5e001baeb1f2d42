/*
 * Keeps an in-memory copy of four text columns of the member table, so that a search scans bytes
 * instead of running a query. Each column is packed into one byte buffer with a cumulative end
 * offset per row and an ASCII-lowered copy, with the rows in rowid order. A table watch collects
 * the rowids written on this connection. refresh then either rereads those rows into m_changed, an
 * overlay that hides their packed copies, or rebuilds everything. compact folds the overlay back
 * into the buffers once the overlay grows large.
 */
#include "app/services/membersearchindex.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The order must match the Column enum and the column order of the SELECT statements below, which
// read column c at position c.
const QString kColumnNames[MemberSearchIndex::Columns] = {
    QStringLiteral("姓名"), QStringLiteral("卡号"), QStringLiteral("联系方式"), QStringLiteral("助记码")};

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

// The first place of needle in the n bytes at s. Sixteen places are tried
// at a time on the needle's first and last bytes, then the candidates
// compared whole: several times faster than memmem on short needles over
// digits and letters, where most places share the first byte.
const char* findBytes(const char* s, size_t n, const char* needle, size_t m) {
    // Callers never pass an empty needle (scanRows handles that case itself); a one-byte needle is
    // just a byte search.
    if (m == 1)
        return static_cast<const char*>(std::memchr(s, needle[0], n));
    if (n < m)
        return nullptr;
    // places counts the start positions where the whole needle fits: n 10 and m 3 give 8,
    // positions 0 to 7.
    const size_t places = n - m + 1;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[m - 1]);
    // Each round tests 16 start positions. Load b reads up to byte i+m+14, which stays below n
    // because i+16 <= places.
    for (; i + 16 <= places; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + m - 1));
        auto mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        // Each set bit is a start whose first and last bytes both match; mask &= mask - 1 drops
        // the lowest bit. Only the m-2 middle bytes are left to compare.
        for (; mask; mask &= mask - 1) {
            const size_t at = i + size_t(__builtin_ctz(mask));
            if (std::memcmp(s + at + 1, needle + 1, m - 2) == 0)
                return s + at;
        }
    }
#endif
    // Handles the tail, and every position when SSE2 is absent, one place at a time.
    for (; i < places; ++i)
        if (s[i] == needle[0] && std::memcmp(s + i + 1, needle + 1, m - 1) == 0)
            return s + i;
    return nullptr;
}

// The row whose cell holds byte at, from row on. The hits of one scan lie
// close to each other: gallop ahead, then bisect.
size_t rowAt(const std::vector<quint32>& ends, size_t row, qsizetype at) {
    // ends[r] is one past the last byte of row r, so the answer is the first r with ends[r] > at.
    // Example: ends 3, 5, 5, 9 with at 6 from row 0 gallops to lo 2, hi 3, and upper_bound returns
    // row 3; empty row 2 is skipped.
    const auto byte = quint32(at);
    size_t lo = row;
    size_t hi = row;
    size_t step = 1;
    while (hi < ends.size() && ends[hi] <= byte) {
        lo = hi + 1;
        hi += step;
        step *= 2;
    }
    hi = std::min(hi, ends.size());
    return size_t(std::upper_bound(ends.begin() + qsizetype(lo), ends.begin() + qsizetype(hi), byte) -
                  ends.begin());
}

// Calls hit(row) for the rows in [first, last) whose cell holds needle (at
// its start when atStart), in order, until hit gives true.
template <class Hit>
void scanRows(const QByteArray& cells, const std::vector<quint32>& ends, const QByteArray& needle,
              size_t first, size_t last, bool atStart, const Hit& hit) {
    if (first >= last)
        return;
    if (needle.isEmpty()) {
        for (size_t row = first; row < last; ++row)
            if (hit(row))
                return;
        return;
    }
    const char* base = cells.constData();
    const auto m = size_t(needle.size());
    // Searches the bytes of rows first to last-1 as one string; a hit that runs across two cells
    // is filtered out below.
    auto pos = qsizetype(first == 0 ? 0 : ends[first - 1]);
    const auto end = qsizetype(ends[last - 1]);
    size_t row = first;
    while (end - pos >= qsizetype(m)) {
        const char* found = findBytes(base + pos, size_t(end - pos), needle.constData(), m);
        if (!found)
            return;
        const qsizetype at = found - base;
        row = rowAt(ends, row, at);
        const auto cellBegin = qsizetype(row == 0 ? 0 : ends[row - 1]);
        // A hit counts only when the whole needle lies inside the row's cell and, for atStart,
        // begins at the cell's first byte. Example: cells "ab" and "cd" with needle "bc" hit at
        // byte 1, but 1+2 > 2, so the hit is not inside.
        const bool inside = at + qsizetype(m) <= qsizetype(ends[row]) && (!atStart || at == cellBegin);
        if (inside && hit(row))
            return;
        // A reported row needs no second hit, and in a start-only search no later hit in the same
        // cell can be at its start, so both cases move on to the next cell.
        if (inside || atStart) {
            // The next chance is in the next cell.
            pos = qsizetype(ends[row]);
            ++row;
        } else {
            pos = at + 1; // the hit ran over the cell's end
        }
    }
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
    // The callback only collects rowids written through this connection; the rows are read at the
    // next refresh.
    db.watchTable(QStringLiteral("huiyuanxinxi"), [this](qint64 rowid) {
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
    // False while a transaction is open on this connection, whose rows may still change or roll
    // back.
    const bool settled = sqlite3_get_autocommit(m_db.handle()) != 0;
    // Another connection's commit is not reported row by row: it changes
    // the file's data version.
    if (!m_built || m_tooManyChanges || (m_unsettled && settled) || version.toLongLong() != m_dataVersion)
        return rebuild(version.toLongLong());
    // Otherwise only the collected rowids need reading; with none, the index is current.
    return m_pending.empty() || readChangedRows();
}

bool MemberSearchIndex::rebuild(qint64 dataVersion) {
    sqlite3_stmt* stmt = m_db.prepare(QStringLiteral("SELECT rowid, 姓名, 卡号, 联系方式, 助记码 FROM "
                                                     "huiyuanxinxi ORDER BY rowid"),
                                      {});
    if (!stmt)
        return false;
    std::vector<qint64> keys;
    std::vector<Packed> columns(Columns);
    // Reserving the old sizes avoids regrowing the buffers when the table has barely changed.
    keys.reserve(m_keys.size());
    for (int c = 0; c < Columns; ++c) {
        columns[size_t(c)].text.reserve(m_columns[size_t(c)].text.size());
        columns[size_t(c)].ends.reserve(m_keys.size());
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        keys.push_back(sqlite3_column_int64(stmt, 0));
        for (int c = 0; c < Columns; ++c) {
            Packed& p = columns[size_t(c)];
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c + 1));
            // NULL and empty cells both pack as zero bytes and search alike; the end offset is
            // still pushed, so each column keeps one entry per row.
            const int bytes = text ? sqlite3_column_bytes(stmt, c + 1) : 0;
            if (bytes > 0)
                p.text.append(text, bytes);
            p.ends.push_back(quint32(p.text.size()));
        }
    }
    sqlite3_finalize(stmt);
    // A read stopped by an error leaves the previous index untouched.
    if (rc != SQLITE_DONE)
        return false;
    finishPacking(columns);
    m_keys = std::move(keys);
    m_keys.shrink_to_fit();
    m_columns = std::move(columns);
    // The overlay goes, because the new packing holds every row as it was just read.
    m_changed.clear();
    // Rows written inside a transaction that is still open are read again
    // once it has ended, whichever way it ends.
    const bool settled = sqlite3_get_autocommit(m_db.handle()) != 0;
    if (settled)
        m_pending.clear();
    m_tooManyChanges = false;
    m_unsettled = !settled;
    m_dataVersion = dataVersion;
    m_built = true;
    releaseGrowthSlack();
    return true;
}

void MemberSearchIndex::finishPacking(std::vector<Packed>& columns) {
    for (Packed& p : columns) {
        // Drops spare capacity, then builds the folded copy, which shares the same buffer when
        // nothing needed lowering.
        p.text.squeeze();
        p.ends.shrink_to_fit();
        p.folded = foldAscii(p.text);
    }
}

// The buffers grew by doubling while they filled; the memory they left
// behind goes back to the system rather than staying with the front desk.
void MemberSearchIndex::releaseGrowthSlack() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

size_t MemberSearchIndex::rowOf(qint64 rowid) const {
    const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), rowid);
    // Returns npos when rowid is not packed; m_keys ascends, which both rebuild's ORDER BY rowid
    // and compact's merge keep.
    return it != m_keys.end() && *it == rowid ? size_t(it - m_keys.begin()) : npos;
}

bool MemberSearchIndex::baseRowEquals(size_t row, const Changed& changed) const {
    for (int c = 0; c < Columns; ++c) {
        const Packed& p = m_columns[size_t(c)];
        // A NULL column reads back as an empty array in Changed, which equals the zero-byte packed
        // cell.
        const qsizetype begin = p.begin(row);
        if (QByteArrayView(p.text.constData() + begin, qsizetype(p.ends[row]) - begin) !=
            QByteArrayView(changed.text[c]))
            return false;
    }
    return true;
}

bool MemberSearchIndex::readChangedRows() {
    // Sorting and removing duplicates reads each rowid once, however often it was written.
    std::sort(m_pending.begin(), m_pending.end());
    m_pending.erase(std::unique(m_pending.begin(), m_pending.end()), m_pending.end());
    sqlite3_stmt* stmt = m_db.prepare(
        QStringLiteral("SELECT 姓名, 卡号, 联系方式, 助记码 FROM huiyuanxinxi WHERE rowid = ?"), {});
    if (!stmt)
        return false;
    bool ok = true;
    for (const qint64 rowid : m_pending) {
        sqlite3_bind_int64(stmt, 1, rowid);
        const int rc = sqlite3_step(stmt);
        // On a step error the loop stops and the rowids stay pending for the next refresh.
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            ok = false;
            break;
        }
        Changed changed;
        // A step that yields no row means the row no longer exists.
        changed.gone = rc == SQLITE_DONE;
        for (int c = 0; !changed.gone && c < Columns; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            if (text)
                changed.text[c] = QByteArray(text, sqlite3_column_bytes(stmt, c));
        }
        // Reset so the statement can run again with the next bound rowid.
        sqlite3_reset(stmt);
        const size_t row = rowOf(rowid);
        // A row as packed (a write that left the searched texts alone, or
        // a row added and taken away again) needs no change kept.
        if (row == npos ? changed.gone : !changed.gone && baseRowEquals(row, changed))
            m_changed.erase(rowid);
        else
            m_changed[rowid] = std::move(changed);
    }
    sqlite3_finalize(stmt);
    if (!ok)
        return false;
    // Inside an open transaction the rowids stay pending and are read again later, because the
    // rows may still change.
    if (sqlite3_get_autocommit(m_db.handle()))
        m_pending.clear();
    // The overlay is folded in above 1024 entries or 1/128 of the table, whichever is larger: at
    // 100 000 keys, 1/128 is 781, so 1024 applies.
    if (m_changed.size() > std::max<size_t>(1024, m_keys.size() / 128))
        compact();
    return true;
}

// The changed rows go into the packed buffers, in rowid order.
void MemberSearchIndex::compact() {
    std::vector<qint64> keys;
    std::vector<Packed> columns(Columns);
    keys.reserve(m_keys.size() + m_changed.size());
    for (int c = 0; c < Columns; ++c) {
        columns[size_t(c)].text.reserve(m_columns[size_t(c)].text.size());
        columns[size_t(c)].ends.reserve(keys.capacity());
    }
    const auto appendCells = [&columns](const auto& cellOf) {
        for (int c = 0; c < Columns; ++c) {
            Packed& p = columns[size_t(c)];
            p.text.append(cellOf(c));
            p.ends.push_back(quint32(p.text.size()));
        }
    };
    auto changed = m_changed.begin();
    size_t row = 0;
    // Merges the packed rows and the overlay by rowid; both are walked in ascending key order.
    while (row < m_keys.size() || changed != m_changed.end()) {
        if (changed == m_changed.end() || (row < m_keys.size() && m_keys[row] < changed->first)) {
            keys.push_back(m_keys[row]);
            appendCells([this, row](int c) {
                const Packed& p = m_columns[size_t(c)];
                const qsizetype begin = p.begin(row);
                return QByteArrayView(p.text.constData() + begin, qsizetype(p.ends[row]) - begin);
            });
            ++row;
            continue;
        }
        // An overlay entry replaces the packed row with the same rowid: a gone entry drops that
        // row, and an entry with a new rowid is inserted in order.
        if (row < m_keys.size() && m_keys[row] == changed->first)
            ++row;
        if (!changed->second.gone) {
            keys.push_back(changed->first);
            appendCells([&changed](int c) { return QByteArrayView(changed->second.text[c]); });
        }
        ++changed;
    }
    finishPacking(columns);
    m_keys = std::move(keys);
    m_columns = std::move(columns);
    m_changed.clear();
    releaseGrowthSlack();
}

std::vector<qint64> MemberSearchIndex::changedKeys() const {
    std::vector<qint64> keys;
    keys.reserve(m_changed.size());
    for (const auto& [rowid, changed] : m_changed)
        keys.push_back(rowid);
    return keys;
}

std::optional<std::vector<qint64>> MemberSearchIndex::keysContaining(Column column, const QString& text) {
    if (!refresh())
        return std::nullopt;
    const QByteArray needle = foldAscii(text.toUtf8());
    const Packed& p = m_columns[size_t(column)];
    // Sorted rowids of the overlay: a packed hit with one of these keys is skipped, because its
    // overlay entry decides instead.
    const std::vector<qint64> changed = changedKeys();
    std::vector<qint64> keys;
    // Searches the folded text with a folded needle, so A-Z match either case; the callback never
    // stops the scan.
    scanRows(p.folded, p.ends, needle, 0, m_keys.size(), false, [&](size_t row) {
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
    // Both parts ascend by rowid, so one merge gives the whole result in key order.
    std::inplace_merge(keys.begin(), keys.begin() + qsizetype(packed), keys.end());
    return keys;
}

std::optional<qint64> MemberSearchIndex::firstKeyStartingWith(Column column, const QString& text,
                                                              bool caseSensitive, qint64 from, qint64 to,
                                                              const Accept& accept, bool* ok) {
    *ok = refresh();
    // A failed refresh is reported through ok; an empty range finds nothing.
    if (!*ok || from >= to)
        return std::nullopt;
    const QByteArray needle = caseSensitive ? text.toUtf8() : foldAscii(text.toUtf8());
    const auto cellOf = [&](const QByteArray& cell) { return caseSensitive ? cell : foldAscii(cell); };
    // The changed rows in the range that start so, ahead of the packed ones.
    std::vector<qint64> extra;
    // Collects the matching overlay rows in key order; they are offered to accept interleaved with
    // the packed hits, so the smallest accepted key wins.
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
    // Turns the key range [from, to) into positions in the packed rows.
    const auto first = size_t(std::lower_bound(m_keys.begin(), m_keys.end(), from) - m_keys.begin());
    const auto last = size_t(std::lower_bound(m_keys.begin(), m_keys.end(), to) - m_keys.begin());
    const Packed& p = m_columns[size_t(column)];
    scanRows(caseSensitive ? p.text : p.folded, p.ends, needle, first, last, true, [&](size_t row) {
        const qint64 key = m_keys[row];
        while (e < extra.size() && extra[e] < key)
            if (offer(extra[e++]))
                return true;
        // A packed row that has an overlay entry is out of date and skipped; if its new text
        // matches, it is already in extra.
        if (!changed.empty() && std::binary_search(changed.begin(), changed.end(), key))
            return false;
        return offer(key);
    });
    // Overlay matches with keys above the last packed hit are offered after the scan.
    while (!found && e < extra.size())
        offer(extra[e++]);
    return found;
}
