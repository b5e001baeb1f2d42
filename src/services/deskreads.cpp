/*
 * Serves the front desk's list windows. Member listings return only row keys: all members, one
 * card type, or a search answered by the member search index or by a LIKE filter. readMemberRows
 * later fetches a block of those keys with one prepared statement inside one read transaction. It
 * packs each row's three cells into MemberRows as raw UTF-8. Day consumers pair their keys with a
 * weak handle, so rows read after that connection is gone come back empty.
 */
#include "services/deskreads.h"

#include "platform/database.h"
#include "platform/statement.h"
#include "services/cardtypelist.h"
#include "services/frontdesk.h"
#include "services/membersearchindex.h"
#include "services/membertable.h"
#include "services/operators.h"

#include <algorithm>

void MemberRows::reserve(int rows) {
    // Three end offsets per row. For example, 1000 rows reserve 3000 offsets and 32000 text bytes.
    m_ends.reserve(size_t(rows) * Columns);
    // About 32 bytes of text per member (name, card number, phone).
    m_text.reserve(qsizetype(rows) * 32);
}

// Every cell pushes one end offset, even an empty one, so m_ends holds exactly Columns entries per
// row. An empty cell repeats the previous offset.
void MemberRows::appendCell(const char* data, qsizetype size) {
    if (size > 0)
        m_text.append(data, size);
    m_ends.push_back(quint32(m_text.size()));
}

void MemberRows::appendQueryRow(const StatementRow& row) {
    // The bytes are copied straight from the statement: no QString per cell.
    const int columns = row.columnCount();
    for (int c = 0; c < Columns; ++c) {
        // The two-column selects land here for the third cell, which stays empty.
        if (c >= columns) {
            appendCell(nullptr, 0);
            continue;
        }
        const QByteArrayView cell = row.utf8(c);
        appendCell(cell.data(), cell.size());
    }
}

void MemberRows::appendEmptyRow() {
    for (int c = 0; c < Columns; ++c)
        appendCell(nullptr, 0);
}

QString MemberRows::text(int row, int column) const {
    if (row < 0 || row >= count() || column < 0 || column >= Columns)
        return QString();
    // Cells are laid out row by row, and a cell starts where the previous one ended. For example,
    // row 1, column 2 is cell 5 and spans m_ends[4] to m_ends[5].
    const size_t cell = size_t(row) * Columns + size_t(column);
    const quint32 begin = cell == 0 ? 0 : m_ends[cell - 1];
    return QString::fromUtf8(m_text.constData() + begin, qsizetype(m_ends[cell] - begin));
}

namespace {

// The keys of the members matching a condition on the member table (empty:
// all), in stored order. A listing that could not be read gives no keys and
// sets *failed.
RowKeys memberKeys(SqlConnection& db, const QString& where = QString(), const QVariantList& params = {},
                   bool* failed = nullptr) {
    // rowKeys gives nothing on failure. *failed records that, and the caller gets empty keys
    // either way.
    std::optional<RowKeys> keys = db.rowKeys(MemberTable::name, where, params);
    if (failed)
        *failed = !keys;
    return keys ? std::move(*keys) : RowKeys();
}

// The rows of count keys, read with selectByKey (a query of the columns
// by "rowid = ?") in one read transaction; a member gone since the listing
// gives an empty row. False when a row could not be read.
bool readMemberRows(const std::shared_ptr<SqlConnection>& db, const QString& selectByKey, const qint64* keys,
                    int count, MemberRows& rows) {
    rows.reserve(count);
    Statement stmt = db ? Statement(*db, selectByKey) : Statement();
    // One read transaction for the block instead of one per lookup (each
    // of those takes and drops the file lock and checks the file again).
    std::optional<DbTransaction> reading;
    if (stmt.valid())
        reading.emplace(db);
    // With no connection, unreadable stays false and every row reads empty. With a connection
    // whose statement could not be prepared, every row is empty and the result is false.
    bool unreadable = db && !stmt.valid();
    for (int r = 0; r < count; ++r) {
        if (!stmt.valid()) {
            rows.appendEmptyRow();
            continue;
        }
        stmt.bind(1, keys[r]);
        // A key with no row only gives an empty row; failed() is what marks a read error.
        if (stmt.step())
            rows.appendQueryRow(stmt);
        else
            rows.appendEmptyRow(); // removed since the listing, or unreadable
        unreadable = unreadable || stmt.failed();
        // Resetting lets the same prepared statement take the next key's binding.
        stmt.reset();
    }
    stmt.finish();
    if (reading)
        reading->commit();
    return !unreadable;
}

} // namespace

QStringList cardTypeNames(SqlConnection& db) {
    QStringList names;
    // A read error is not reported: names keeps whatever rows came before it.
    db.forEach(QStringLiteral("select %1 from %2 order by %1 COLLATE PINYIN")
                   .arg(CardTypeTable::type, CardTypeTable::name),
               {}, [&names](const SqlConnection::Row& r) { names << r.text(0); });
    return names;
}

QStringList cardTypeNames(FrontDesk& desk) {
    const std::shared_ptr<SqlConnection> db = desk.handleConnection();
    return db ? cardTypeNames(*db) : QStringList();
}

std::optional<QStringList> operatorNames(SqlConnection& db) {
    QStringList names;
    // Ordering by rowid gives the operators in stored order.
    if (!db.forEach(QStringLiteral("select 用户名 from yonghu order by rowid"), {},
                    [&names](const SqlConnection::Row& r) { names << r.text(0); }))
        return std::nullopt;
    return names;
}

std::optional<QStringList> operatorNames() {
    const std::shared_ptr<SqlConnection> db = openedDeskHandle();
    if (!db)
        return std::nullopt;
    return operatorNames(*db);
}

QString operatorPasswordHash(const QString& userName) {
    const FrontDesk* desk = frontDesk();
    // Having no desk or no handle gives an empty hash.
    const std::shared_ptr<SqlConnection> db = desk ? desk->handleConnection() : nullptr;
    return db ? operatorPasswordHash(*db, userName) : QString();
}

RowKeys searchMemberKeys(SqlConnection& db, const QString& column, const QString& text, bool* failed) {
    const std::optional<MemberSearchIndex::Column> indexed = MemberSearchIndex::columnNamed(column);
    // Columns the index does not cover fall back to a LIKE scan. An empty text drops the condition
    // and lists every member. The pattern is matched with backslash as its escape character.
    if (!indexed) {
        if (text.isEmpty())
            return memberKeys(db, QString(), {}, failed);
        return memberKeys(db, column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {likeContains(text)}, failed);
    }
    // The search index answers with no keys when it could not read, and that becomes *failed.
    std::optional<RowKeys> keys = MemberSearchIndex::of(db).keysContaining(*indexed, text);
    if (failed)
        *failed = !keys;
    return keys ? std::move(*keys) : RowKeys();
}

RowKeys listedMemberKeys(FrontDesk& desk, bool* failed) {
    const std::shared_ptr<SqlConnection> db = desk.connection();
    // Cleared first so that a missing connection reports no failure; memberKeys overwrites it
    // otherwise.
    if (failed)
        *failed = false;
    return db ? memberKeys(*db, QString(), {}, failed) : RowKeys();
}

RowKeys memberKeysOfCardType(FrontDesk& desk, const QString& type, bool* failed) {
    const std::shared_ptr<SqlConnection> db = desk.connection();
    if (failed)
        *failed = false;
    // A contained match: a type text found inside a longer stored type also matches.
    return db ? memberKeys(*db, MemberColumn::cardType + QStringLiteral(" LIKE ? ESCAPE '\\'"),
                           {likeContains(type)}, failed)
              : RowKeys();
}

RowKeys searchMemberKeys(FrontDesk& desk, const QString& column, const QString& text, bool* failed) {
    const std::shared_ptr<SqlConnection> db = desk.connection();
    if (failed)
        *failed = false;
    return db ? searchMemberKeys(*db, column, text, failed) : RowKeys();
}

bool readListedMembers(FrontDesk& desk, bool withPhone, const qint64* keys, int count, MemberRows& rows) {
    // Both selects are built once. The one without the phone leaves the third cell empty.
    static const QString withPhoneSelect =
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE rowid = ?")
            .arg(MemberColumn::name, MemberColumn::cardNumber, MemberColumn::phone, MemberTable::name);
    static const QString withoutPhoneSelect =
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE rowid = ?")
            .arg(MemberColumn::name, MemberColumn::cardNumber, MemberTable::name);
    return readMemberRows(desk.connection(), withPhone ? withPhoneSelect : withoutPhoneSelect, keys, count,
                          rows);
}

MemberSearchIndex* memberSearchIndex(FrontDesk& desk) {
    const std::shared_ptr<SqlConnection> db = desk.connection();
    return db ? &MemberSearchIndex::of(*db) : nullptr;
}

std::optional<RowKeys> dayConsumerKeys(SqlConnection& db, const QDate& day) {
    std::optional<RowKeys> keys =
        db.rowKeys(MemberTable::name, MemberColumn::lastUse + QStringLiteral(" = ?"), {dayValue(day)});
    // rowKeys gives stored order; reversing it puts the last added member first.
    if (keys)
        std::reverse(keys->begin(), keys->end());
    return keys;
}

bool DayConsumerRows::read(const qint64* keys, int count, MemberRows& rows) const {
    static const QString select =
        QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE rowid = ?")
            .arg(MemberColumn::name, MemberColumn::cardNumber, MemberColumn::cardType, MemberTable::name);
    // lock() is null once the listing's connection is gone. readMemberRows then fills empty rows
    // and returns true.
    return readMemberRows(m_db.lock(), select, keys, count, rows);
}

std::optional<DayConsumers> dayConsumers(FrontDesk& desk, const QDate& day) {
    std::shared_ptr<SqlConnection> db = desk.openedHandle();
    if (!db)
        return std::nullopt;
    std::optional<RowKeys> keys = dayConsumerKeys(*db, day);
    if (!keys)
        return std::nullopt;
    // The rows hold db only weakly, so the listing does not keep the connection alive.
    return DayConsumers{std::move(*keys), DayConsumerRows(db)};
}
