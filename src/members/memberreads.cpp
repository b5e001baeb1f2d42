#include "members/memberreads.h"

#include "members/cardlistmodel.h"
#include "members/memberstore.h"
#include "services/frontdesk.h"
#include "services/membertable.h"

namespace {

std::shared_ptr<SqlConnection> deskConnection() {
    FrontDesk* desk = frontDesk();
    return desk ? desk->connection() : nullptr;
}

// "select ... from <member table> where ", the columns in the order firstMember reads them.
const QString& memberViewSelect() {
    using namespace MemberColumn;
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
    if (!read) {
        m.member = MemberView();
        m.result = FindResult::State::Failed;
    } else {
        m.result = found ? FindResult::State::Found : FindResult::State::NotFound;
    }
    return m;
}

std::optional<std::vector<qint64>> keysOf(const QString& table, const QString& where = QString(),
                                          const QVariantList& params = {}) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    return db->rowKeys(table, where, params);
}

} // namespace

MemberLookup readMemberView(const QString& cardNumber) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db ? firstMember(*db, MemberColumn::cardNumber + QStringLiteral(" = ?"), {cardNumber})
              : MemberLookup();
}

MemberLookup lookUpMemberView(const QString& text) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return MemberLookup();
    MemberLookup exact = firstMember(*db, MemberColumn::cardNumber + QStringLiteral(" = ?"), {text});
    if (exact.result.found() || exact.result.failed())
        return exact;
    return firstMember(*db, MemberColumn::cardNumber + QStringLiteral(" like ? escape '\\'"),
                       {likeContains(text)});
}

std::optional<CardHolder> cardHolder(SqlConnection& db, const QString& cardNumber, bool& failed) {
    std::optional<CardHolder> holder;
    failed = !db.forEach(
        QStringLiteral("select %1, %2, %3 from %4 where %1 = ? order by rowid")
            .arg(MemberColumn::cardNumber, MemberColumn::password, MemberColumn::phone, MemberTable::name),
        {cardNumber}, [&](const SqlConnection::Row& r) {
            if (!holder && r.text(0) == cardNumber)
                holder = CardHolder{r.text(1), r.text(2)};
        });
    return holder;
}

std::optional<QStringList> memberCardNumbers() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    QStringList numbers;
    if (!db->forEach(QStringLiteral("select %1 from %2 order by rowid")
                         .arg(MemberColumn::cardNumber, MemberTable::name),
                     {}, [&numbers](const SqlConnection::Row& r) { numbers << storedText(r.value(0)); }))
        return std::nullopt;
    return numbers;
}

bool lostCardsReadable() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    return db &&
           !db->scalar(QStringLiteral("select rowid from guashihuiyuan order by rowid limit 1")).failed();
}

std::optional<std::vector<qint64>> lostCardKeys() {
    return keysOf(QStringLiteral("guashihuiyuan"));
}

std::optional<std::vector<qint64>> pointsCardMemberKeys() {
    return keysOf(MemberTable::name, MemberColumn::cardType + QStringLiteral(" = ?"),
                  {cardTypeText(CardType::Points)});
}

std::optional<std::vector<qint64>> memberKeysContaining(bool byCardNumber, const QString& text) {
    if (text.isEmpty())
        return keysOf(MemberTable::name);
    const QString column = byCardNumber ? MemberColumn::cardNumber : MemberColumn::mnemonic;
    return keysOf(MemberTable::name, column + QStringLiteral(" like ? escape '\\'"), {likeContains(text)});
}

const CardListShape& lostCardListShape() {
    static const CardListShape shape{QStringLiteral("guashihuiyuan"),
                                     {QStringLiteral("挂失卡号"), QStringLiteral("挂失时间")},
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
