/*
 * Runs member and lost-card reads on the front desk's connection, which comes from deskConnection.
 * Each read returns none, or the Failed state, when there is no connection or the query fails.
 * Single-member reads go through firstMember, which takes the first matching row by rowid and maps
 * its columns by position into a MemberView. List reads first take row keys with keysOf. They then
 * fetch the shown texts for a block of keys with readCardListRows or readBirthdayRows.
 */
#include "members/memberreads.h"

#include "platform/numbertext.h"
#include "platform/statement.h"
#include "platform/storeddate.h"
#include "services/cardtype.h"
#include "services/frontdesk.h"
#include "services/lostcardtable.h"
#include "services/membertable.h"

#include <algorithm>

namespace {

// "select ... from <member table> where ", the columns in the order firstMember reads them.
const QString& memberViewSelect() {
    using namespace MemberColumn;
    // Built once, on first use. The trailing "where " means callers append only a condition. The
    // column order here fixes the indexes 0 to 16 that firstMember reads.
    static const QString select =
        QStringLiteral("select ") +
        QStringList{id,     cardType, cardNumber, name,  mnemonic, gender, phone,  birthday, address,
                    remark, idNumber, points,     count, balance,  opened, expiry, lastUse}
            .join(QStringLiteral(", ")) +
        QStringLiteral(" from ") + MemberTable::name + QStringLiteral(" where ");
    return select;
}

// The first member row (in stored order) meeting where.
MemberLookup firstMember(SqlConnection& db, const QString& where, const QVariantList& params) {
    MemberLookup m;
    bool found = false;
    // Because of limit 1 the callback runs at most once, so found records whether any row matched.
    const bool read = db.forEach(memberViewSelect() + where + QStringLiteral(" order by rowid limit 1"),
                                 params, [&](const SqlConnection::Row& r) {
                                     found = true;
                                     MemberView& v = m.member;
                                     v.id = storedText(r.value(0));
                                     v.cardType = storedText(r.value(1));
                                     v.cardNumber = storedText(r.value(2));
                                     v.name = storedText(r.value(3));
                                     v.mnemonic = storedText(r.value(4));
                                     v.gender = storedText(r.value(5));
                                     v.phone = storedText(r.value(6));
                                     v.birthday = storedText(r.value(7));
                                     v.address = storedText(r.value(8));
                                     v.remark = storedText(r.value(9));
                                     v.idNumber = storedText(r.value(10));
                                     v.points = storedNumber(r.value(11));
                                     v.uses = storedNumber(r.value(12));
                                     v.balance = storedNumber(r.value(13));
                                     v.opened = readStoredDate(r.value(14));
                                     v.expiry = readStoredDate(r.value(15));
                                     v.lastUse = readStoredDate(r.value(16));
                                 });
    // A failed query discards any partly filled member, so a Failed lookup carries the default
    // view.
    if (!read) {
        m.member = MemberView();
        m.result = FindResult::State::Failed;
    } else {
        m.result = found ? FindResult::State::Found : FindResult::State::NotFound;
    }
    return m;
}

// Returns none without a desk connection. Otherwise it returns whatever rowKeys yields for the
// table, condition and parameters.
std::optional<RowKeys> keysOf(const QString& table, const QString& where = QString(),
                              const QVariantList& params = {}) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    return db->rowKeys(table, where, params);
}

} // namespace

// Without a connection this returns the default MemberLookup, whose result is Failed.
MemberLookup readMemberView(const QString& cardNumber) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db ? firstMember(*db, MemberColumn::cardNumber + QStringLiteral(" = ?"), {cardNumber})
              : MemberLookup();
}

MemberLookup lookUpMemberView(const QString& text) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return MemberLookup();
    // An exact match or a failed read ends the search; only NotFound falls back to the contains
    // search. For example, with 91234 stored before 1234, the text 1234 returns 1234 rather than
    // the earlier 91234.
    MemberLookup exact = firstMember(*db, MemberColumn::cardNumber + QStringLiteral(" = ?"), {text});
    if (exact.result.found() || exact.result.failed())
        return exact;
    return firstMember(*db, MemberColumn::cardNumber + QStringLiteral(" like ? escape '\\'"),
                       {likeContains(text)});
}

namespace {

std::optional<CardHolder> cardHolder(SqlConnection& db, const QString& cardNumber, bool& failed) {
    std::optional<CardHolder> holder;
    // failed comes from the query result alone; the caller has already handled a missing
    // connection.
    failed = !db.forEach(
        QStringLiteral("select %1, %2, %3 from %4 where %1 = ? order by rowid")
            .arg(MemberColumn::cardNumber, MemberColumn::password, MemberColumn::phone, MemberTable::name),
        {cardNumber}, [&](const SqlConnection::Row& r) {
            // The where clause may also match other letter cases. Each row's number is therefore
            // compared exactly, and only the first exact match in rowid order is kept. For
            // example, a stored AB12 is skipped for ab12.
            if (!holder && r.text(0) == cardNumber)
                holder = CardHolder{r.text(1), r.text(2)};
        });
    return holder;
}

} // namespace

std::optional<CardHolder> cardHolder(const QString& cardNumber, bool& failed) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    // failed is set here for a missing connection; otherwise the inner read overwrites it.
    failed = !db;
    return db ? cardHolder(*db, cardNumber, failed) : std::nullopt;
}

std::optional<QStringList> memberCardNumbers() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    QStringList numbers;
    // A failed query drops the numbers collected so far, so a partial list is not returned.
    if (!db->forEach(QStringLiteral("select %1 from %2 order by rowid")
                         .arg(MemberColumn::cardNumber, MemberTable::name),
                     {}, [&numbers](const SqlConnection::Row& r) { numbers << storedText(r.value(0)); }))
        return std::nullopt;
    return numbers;
}

bool lostCardsReadable() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    // At most one rowid is read, only to see whether the query fails. Because only failed() is
    // checked, an empty table still counts as readable.
    return db && !db->scalar(QStringLiteral("select rowid from ") + LostCardTable::name +
                             QStringLiteral(" order by rowid limit 1"))
                      .failed();
}

std::optional<RowKeys> lostCardKeys() {
    return keysOf(LostCardTable::name);
}

std::optional<RowKeys> returnableMemberKeys() {
    QVariantList types;
    // Kinds with empty text are skipped. Each named kind whose canBeReturned is set becomes one
    // bound parameter.
    for (const CardKind& kind : cardKinds)
        if (!kind.text.isEmpty() && kind.canBeReturned)
            types << kind.text.toString();
    // One placeholder per type; for example, two returnable types give "in (?,?)".
    const QString marks = QStringList(types.size(), QStringLiteral("?")).join(QLatin1Char(','));
    return keysOf(MemberTable::name,
                  MemberColumn::cardType + QStringLiteral(" in (") + marks + QLatin1Char(')'), types);
}

std::optional<RowKeys> memberKeysContaining(bool byCardNumber, const QString& text) {
    // An empty text passes no condition at all, rather than a like pattern.
    if (text.isEmpty())
        return keysOf(MemberTable::name);
    const QString column = byCardNumber ? MemberColumn::cardNumber : MemberColumn::mnemonic;
    return keysOf(MemberTable::name, column + QStringLiteral(" like ? escape '\\'"), {likeContains(text)});
}

const CardListShape& lostCardListShape() {
    // The final 1 is dayColumn, so the second column, the report day, is shown through dateText.
    // The member shape keeps -1 and formats no column as a day.
    static const CardListShape shape{LostCardTable::name,
                                     {LostCardColumn::cardNumber, LostCardColumn::day},
                                     {QStringLiteral("挂失卡号"), QStringLiteral("挂失时间")},
                                     1};
    return shape;
}

const CardListShape& memberCardListShape() {
    static const CardListShape shape{MemberTable::name,
                                     {MemberColumn::cardNumber, MemberColumn::name},
                                     {QStringLiteral("卡号"), QStringLiteral("姓名")}};
    return shape;
}

bool readCardListRows(const CardListShape& shape, const qint64* keys, int count,
                      std::vector<QStringList>& rows) {
    // rows is cleared first, so it is empty after a false return.
    rows.clear();
    const std::shared_ptr<SqlConnection> db = deskConnection();
    QStringList marks;
    QVariantList params;
    // Each key adds one placeholder and one bound parameter; count keys give an IN list of count
    // marks.
    for (int r = 0; r < count; ++r) {
        marks << QStringLiteral("?");
        params << keys[r];
    }
    // Keys of one block ascend with the rows of a stored-order listing, but
    // the rows are placed by key whatever order they come in.
    std::vector<std::pair<qint64, QStringList>> found;
    const bool read =
        db && db->forEach(QStringLiteral("SELECT rowid, ") + shape.columns.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM ") + shape.table + QStringLiteral(" WHERE rowid IN (") +
                              marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                          params, [&](const SqlConnection::Row& r) {
                              QStringList cells;
                              for (int c = 0; c < shape.columns.size(); ++c) {
                                  // Result column 0 is the rowid, so shown column c sits at index
                                  // c + 1.
                                  const QVariant v = r.value(c + 1);
                                  // Only dayColumn is converted: its stored text goes through
                                  // storedDay and then dateText.
                                  cells << (c == shape.dayColumn ? dateText(storedDay(v.toString()))
                                                                 : storedText(v));
                              }
                              found.emplace_back(r.integer(0), std::move(cells));
                          });
    if (!read)
        return false;
    // Sorting by rowid lets each key be found by binary search. A key with no row leaves an empty
    // list in its slot. For example, keys 7, 3, 9 with rows only for 3 and 9 give [empty, row 3,
    // row 9].
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    rows.resize(size_t(count));
    for (int r = 0; r < count; ++r) {
        const auto it = std::lower_bound(found.begin(), found.end(), keys[r],
                                         [](const auto& row, qint64 k) { return row.first < k; });
        if (it != found.end() && it->first == keys[r])
            rows[size_t(r)] = it->second;
    }
    return true;
}

std::optional<RowKeys> birthdayListKeys(const QStringList& birthdays) {
    // For example, two birthdays give "birthday = ? or birthday = ?" with both texts as
    // parameters. An empty list gives an empty condition.
    QStringList conditions;
    QVariantList params;
    for (const QString& birthday : birthdays) {
        conditions << MemberColumn::birthday + QStringLiteral(" = ?");
        params << birthday;
    }
    return keysOf(MemberTable::name, conditions.join(QStringLiteral(" or ")), params);
}

bool readBirthdayRows(const qint64* keys, int count, std::vector<QString>& texts) {
    // One text per column of the row; the select reads them in its order.
    constexpr int columns = birthdayRowColumns;
    // Every slot starts empty, and the texts of row r occupy indexes r*4 to r*4+3. Rows that are
    // not found keep their empty texts.
    texts.assign(size_t(count) * columns, QString());
    const std::shared_ptr<SqlConnection> db = deskConnection();
    // A missing connection returns true with the texts left empty.
    if (!db)
        return true;
    Statement stmt(*db, QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE rowid = ?")
                            .arg(MemberColumn::cardNumber, MemberColumn::name, MemberColumn::birthday,
                                 MemberColumn::phone, MemberTable::name));
    // If the statement cannot be prepared, the result is false and nothing is read.
    bool unreadable = !stmt.valid();
    if (stmt.valid()) {
        // One read transaction for the block instead of one per lookup.
        DbTransaction reading(db);
        // The loop stops at the first failed step. Earlier rows keep their texts and later rows
        // stay empty.
        for (int r = 0; r < count && !unreadable; ++r) {
            stmt.bind(1, keys[r]);
            if (stmt.step()) {
                for (int c = 0; c < columns; ++c)
                    texts[size_t(r) * columns + size_t(c)] = stmt.text(c);
            }
            // No row: removed since the listing, shown empty.
            unreadable = stmt.failed();
            // reset lets the same prepared statement be bound to the next key.
            stmt.reset();
        }
        // The transaction is committed whether or not a step failed; the outcome is carried by
        // unreadable alone.
        reading.commit();
    }
    return !unreadable;
}
