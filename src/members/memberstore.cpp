/*
 * Writes and checks member cards on the front desk's connection. The existence checks turn a
 * one-value query into Found, NotFound or Failed, and return Failed when there is no connection.
 * Each change passes an event text and a lambda of statements to runDeskAction and returns its
 * result. Any statement that returns false makes the lambda return false. Several writes also
 * require db.changes() to be exactly 1, so an update that hits no row, or more than one, counts as
 * false. The loss, lift and replacement actions keep the lost-card table and the kLostCardRemark
 * remark in step.
 */
#include "members/memberstore.h"

#include "members/memberreads.h"
#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "services/lostcardtable.h"
#include "services/membertable.h"
#include "services/recordtables.h"

namespace {

// Any returned value counts as found; the SELECT 1 ... LIMIT 1 callers only ask whether a row
// exists.
FindResult exists(SqlConnection& db, const QString& sql, const QString& value) {
    const DbValue v = db.scalar(sql, {value});
    if (v.failed())
        return FindResult::State::Failed;
    return v.found() ? FindResult::State::Found : FindResult::State::NotFound;
}

// One new row of table with these columns, in this order.
bool insertRow(SqlConnection& db, const QString& table, const QList<std::pair<QString, QVariant>>& fields) {
    // columns and values are built in step, so placeholder i binds value i. For example, three
    // fields give "(a,b,c) values (?,?,?)".
    QStringList columns;
    QVariantList values;
    for (const auto& [column, value] : fields) {
        columns << column;
        values << value;
    }
    return db.execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                          columns.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                          QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                          QLatin1Char(')'),
                      values);
}

// The statement that sets the remark of the member holding a card number (the
// first in stored order).
QString remarkUpdate() {
    // The subquery narrows the update to the first row holding the number. Parameters bind remark
    // first, then number.
    return QStringLiteral("update %1 set %2 = ? where rowid = (select rowid from %1 where %3 = ? order by "
                          "rowid limit 1)")
        .arg(MemberTable::name, MemberColumn::remark, MemberColumn::cardNumber);
}

// The remark of the member holding the card number (the first in stored
// order); false when there is no such member or the write failed.
bool writeRemark(SqlConnection& db, const QString& number, const QString& remark) {
    // A missing member leaves changes() at 0, which turns into false.
    return db.execute(remarkUpdate(), {remark, number}) && db.changes() == 1;
}

} // namespace

bool isLostRemark(const QString& remark) {
    // The comparison is whole and exact, so a remark with other text around kLostCardRemark is not
    // a loss mark.
    return remark == kLostCardRemark;
}

namespace {

FindResult isLostCardNumber(SqlConnection& db, const QString& number) {
    return exists(db,
                  QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                      .arg(LostCardTable::name, LostCardColumn::cardNumber),
                  number);
}

FindResult isIssuedCardNumber(SqlConnection& db, const QString& number) {
    return exists(db,
                  QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                      .arg(MemberTable::name, MemberColumn::cardNumber),
                  number);
}

FindResult idNumberRegistered(SqlConnection& db, const QString& idNumber) {
    return exists(db,
                  QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                      .arg(MemberTable::name, MemberColumn::idNumber),
                  idNumber);
}

} // namespace

FindResult isLostCardNumber(const QString& number) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    // No connection reads as Failed rather than NotFound, so callers can tell an unknown number
    // from an unreadable one.
    return db ? isLostCardNumber(*db, number) : FindResult::State::Failed;
}

FindResult isIssuedCardNumber(const QString& number) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db ? isIssuedCardNumber(*db, number) : FindResult::State::Failed;
}

FindResult idNumberRegistered(const QString& idNumber) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db ? idNumberRegistered(*db, idNumber) : FindResult::State::Failed;
}

bool storeNewMember(const NewMember& m) {
    const QString event = QStringLiteral("添加") + m.type + QStringLiteral("会员：  卡号：") + m.cardNumber +
                          QStringLiteral("  姓名：") + m.name;
    return runDeskAction(event, [&](SqlConnection& db) {
        QList<std::pair<QString, QVariant>> fields{
            {MemberColumn::mnemonic, m.mnemonic},
            {MemberColumn::cardType, m.type},
            {MemberColumn::cardNumber, m.cardNumber},
            {MemberColumn::name, m.name},
            {MemberColumn::gender, m.gender},
            {MemberColumn::birthday, m.birthday},
            {MemberColumn::opened, dayValue(appClock().today())},
        };
        // Without an expiry the column is left out of the insert, so the table's default applies.
        if (m.hasExpiry)
            fields.append({MemberColumn::expiry, dateTimeValue(QDateTime(m.expiry, QTime(0, 0)))});
        fields.append({MemberColumn::phone, m.phone});
        fields.append({MemberColumn::address, m.address});
        // The card kind decides which amounts are written. holdsMoney adds the balance and
        // holdsUses adds the count, each parsed by parseNumber. Other kinds insert neither.
        const CardKind& kind = cardKindOf(m.type);
        if (kind.holdsMoney)
            fields.append({MemberColumn::balance, parseNumber(m.balanceText)});
        if (kind.holdsUses)
            fields.append({MemberColumn::count, parseNumber(m.countText)});
        fields.append({MemberColumn::password, m.password});
        fields.append({MemberColumn::remark, m.remark});
        fields.append({MemberColumn::idNumber, m.idNumber});
        return insertRow(db, MemberTable::name, fields);
    });
}

bool storeMemberChanges(const MemberChanges& c) {
    const QString event =
        QStringLiteral("会员信息修改： 修改了卡号：") + c.cardNumber + QStringLiteral("的会员基本信息！");
    return runDeskAction(event, [&](SqlConnection& db) {
        // The expiry update runs first, on its own, and must hit exactly one row by id. If it
        // fails, the other fields are not written.
        if (c.changeExpiry &&
            !(db.execute(QStringLiteral("update %1 set %2 = ? where %3 = ?")
                             .arg(MemberTable::name, MemberColumn::expiry, MemberColumn::id),
                         {dateTimeValue(QDateTime(c.expiry, QTime(0, 0))), c.rowId}) &&
              db.changes() == 1))
            return false;
        // The other fields are written by row id, not card number. c.rowId is bound last to match
        // the tenth placeholder.
        return db.execute(
                   QStringLiteral("update %1 set %2 = ?, %3 = ?, %4 = ?, %5 = ?, %6 = ?, %7 = ?, %8 = ?, "
                                  "%9 = ? where %10 = ?")
                       .arg(MemberTable::name, MemberColumn::name, MemberColumn::mnemonic,
                            MemberColumn::gender, MemberColumn::phone, MemberColumn::birthday,
                            MemberColumn::address, MemberColumn::remark, MemberColumn::idNumber,
                            MemberColumn::id),
                   {c.name, c.mnemonic, c.gender, c.phone, c.birthday, c.address, c.remark, c.idNumber,
                    c.rowId}) &&
               db.changes() == 1;
    });
}

bool storeCardLoss(const QString& number) {
    // A card must never be listed as lost while its member still reads as usable.
    return runDeskAction(QStringLiteral("会员挂失：卡号：") + number + QStringLiteral("已挂失"),
                         [&](SqlConnection& db) {
                             // The loss row is inserted before the remark is set. If no member
                             // holds the number, writeRemark returns false and so does the action.
                             return insertRow(db, LostCardTable::name,
                                              {{LostCardColumn::cardNumber, number},
                                               {LostCardColumn::day, dayValue(appClock().now().date())}}) &&
                                    writeRemark(db, number, kLostCardRemark);
                         });
}

// Unlike storeCardLoss, neither statement checks changes(). Deleting no loss row, or updating no
// member, still returns true.
bool liftCardLoss(const QString& number) {
    return runDeskAction(QStringLiteral("会员取消挂失：卡号：") + number + QStringLiteral("已取消挂失"),
                         [&](SqlConnection& db) {
                             // A replaced card has no member under this number any more; then only
                             // the loss row goes.
                             return db.execute(QStringLiteral("delete from %1 where %2 = ?")
                                                   .arg(LostCardTable::name, LostCardColumn::cardNumber),
                                               {number}) &&
                                    db.execute(remarkUpdate(), {QString(), number});
                         });
}

std::optional<QStringList> lostCardNumbers() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    QStringList numbers;
    // This list is ordered by the number itself, not by rowid.
    if (!db->forEach(QStringLiteral("select %1 from %2 order by %1")
                         .arg(LostCardColumn::cardNumber, LostCardTable::name),
                     {}, [&numbers](const SqlConnection::Row& r) { numbers << storedText(r.value(0)); }))
        return std::nullopt;
    return numbers;
}

bool storeCardReplacement(const QString& lost, const QString& fresh) {
    const QString event =
        QStringLiteral("会员补卡： 挂失卡号：") + lost + QStringLiteral(" 补新卡号为：") + fresh;
    return runDeskAction(event, [&](SqlConnection& db) {
        // fresh then lost: each statement sets the card column to the new number where it holds
        // the old one.
        const QVariantList params{fresh, lost};
        // Every record table is renumbered before the member row. The first failed update ends the
        // action with false.
        for (const RecordTable& t : recordTables) {
            if (!db.execute(QStringLiteral("update ") + t.tableName() + QStringLiteral(" set ") + t.card() +
                                QStringLiteral(" = ? where ") + t.card() + QStringLiteral(" = ?"),
                            params))
                return false;
        }
        // The lost-card remark goes with the old number.
        return db.execute(QStringLiteral("update %1 set %2 = ? where %2 = ?")
                              .arg(MemberTable::name, MemberColumn::cardNumber),
                          params) &&
               db.changes() == 1 && writeRemark(db, fresh, QString());
    });
}

// cardType may be null when the caller only asks whether the number exists. It is written only on
// Found.
FindResult storedCardType(const QString& number, QString* cardType) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return FindResult::State::Failed;
    const DbValue type =
        db->scalar(QStringLiteral("select %1 from %2 where %3 = ? order by rowid limit 1")
                       .arg(MemberColumn::cardType, MemberTable::name, MemberColumn::cardNumber),
                   {number});
    if (type.failed())
        return FindResult::State::Failed;
    if (!type.found())
        return FindResult::State::NotFound;
    if (cardType)
        *cardType = storedText(type);
    return FindResult::State::Found;
}

bool storeCardReturn(const QString& number) {
    return runDeskAction(
        QStringLiteral("会员退卡：卡号：") + number + QStringLiteral("已退卡"), [&](SqlConnection& db) {
            // All members holding the number are deleted, and at least one must be. Deleting none
            // makes the action false before any records are touched.
            if (!(db.execute(QStringLiteral("delete from %1 where %2 = ?")
                                 .arg(MemberTable::name, MemberColumn::cardNumber),
                             {number}) &&
                  db.changes() > 0))
                return false;
            // Only consumption and exchange records are deleted with the card; other record tables
            // keep their rows.
            for (RecordTable::Kind kind : {RecordTable::Consumption, RecordTable::Exchange}) {
                const RecordTable& t = recordTable(kind);
                if (!db.execute(QStringLiteral("delete from ") + t.tableName() + QStringLiteral(" where ") +
                                    t.card() + QStringLiteral(" = ?"),
                                {number}))
                    return false;
            }
            return true;
        });
}

namespace {

// Scans every member with the id number in rowid order. It prefers the first whose card kind asks
// for an id number when added, and otherwise takes the first exact match. For example, row 4 of a
// kind without that need and row 9 of a kind with it give row 9.
std::optional<MemberRef> memberForPasswordRecovery(SqlConnection& db, const QString& idNumber, bool* failed) {
    std::optional<MemberRef> first;
    std::optional<MemberRef> storedValue;
    // The column ignores letter case; the typed number must match exactly.
    const bool read = db.forEach(
        QStringLiteral("select rowid, %1, %2, %3 from %4 where %3 = ? order by rowid")
            .arg(MemberColumn::cardNumber, MemberColumn::cardType, MemberColumn::idNumber, MemberTable::name),
        {idNumber}, [&](const SqlConnection::Row& r) {
            // Rows that match only when letter case is ignored are skipped.
            if (r.text(3) != idNumber)
                return;
            const MemberRef member{r.integer(0), r.text(1)};
            if (!first)
                first = member;
            // The id number is registered once for the card that needs it.
            if (!storedValue && cardKindOf(r.text(2)).add.idNumber)
                storedValue = member;
        });
    // failed may be null. The result is none both on a failed read and when nothing matched, and
    // only *failed tells these apart.
    if (failed)
        *failed = !read;
    if (!read)
        return std::nullopt;
    return storedValue ? storedValue : first;
}

} // namespace

bool passwordRecoveryConnected() {
    return deskConnected();
}

std::optional<MemberRef> memberForPasswordRecovery(const QString& idNumber, bool* failed) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    return memberForPasswordRecovery(*db, idNumber, failed);
}

bool storeCardPassword(const MemberRef& member, const QString& password) {
    const QString event =
        QStringLiteral("修改卡号密码：修改卡号：") + member.cardNumber + QStringLiteral("的密码");
    return runDeskAction(event, [&](SqlConnection& db) {
        // The update goes by the MemberRef's rowid and must change exactly one row. A member
        // removed since the lookup gives false.
        return db.execute(QStringLiteral("update %1 set %2 = ? where rowid = ?")
                              .arg(MemberTable::name, MemberColumn::password),
                          {password, member.rowId}) &&
               db.changes() == 1;
    });
}
