#include "members/memberstore.h"

#include "members/memberreads.h"
#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "services/recordtables.h"

namespace {

const QString kPointsCardText = QStringLiteral("积分卡");
const QString kStoredValueCardText = QStringLiteral("消费卡");
const QString kCountCardText = QStringLiteral("次数卡");

FindResult exists(SqlConnection& db, const QString& sql, const QString& value) {
    const DbValue v = db.scalar(sql, {value});
    if (v.failed())
        return FindResult::State::Failed;
    return v.found() ? FindResult::State::Found : FindResult::State::NotFound;
}

// One new row of table with these columns, in this order.
bool insertRow(SqlConnection& db, const QString& table, const QList<std::pair<QString, QVariant>>& fields) {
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

// The remark of the member holding the card number (the first in stored
// order); false when there is no such member or the write failed.
bool writeRemark(SqlConnection& db, const QString& number, const QString& remark) {
    return db.execute(QStringLiteral("update huiyuanxinxi set 备注 = ? where rowid = (select rowid from "
                                     "huiyuanxinxi where 卡号 = ? order by rowid limit 1)"),
                      {remark, number}) &&
           db.changes() == 1;
}

} // namespace

QString cardTypeText(CardType type) {
    switch (type) {
    case CardType::Points:
        return kPointsCardText;
    case CardType::StoredValue:
        return kStoredValueCardText;
    case CardType::Count:
        return kCountCardText;
    case CardType::None:
        break;
    }
    return QString();
}

QStringList cardTypeTexts() {
    return {kPointsCardText, kStoredValueCardText, kCountCardText};
}

CardType cardTypeFromText(const QString& type) {
    if (type == kPointsCardText)
        return CardType::Points;
    if (type == kStoredValueCardText)
        return CardType::StoredValue;
    if (type == kCountCardText)
        return CardType::Count;
    return CardType::None;
}

bool isLostRemark(const QString& remark) {
    return remark == kLostCardRemark;
}

FindResult isLostCardNumber(SqlConnection& db, const QString& number) {
    return exists(db, QStringLiteral("SELECT 1 FROM guashihuiyuan WHERE 挂失卡号 = ? LIMIT 1"), number);
}

FindResult isIssuedCardNumber(SqlConnection& db, const QString& number) {
    return exists(db, QStringLiteral("SELECT 1 FROM huiyuanxinxi WHERE 卡号 = ? LIMIT 1"), number);
}

FindResult idNumberRegistered(SqlConnection& db, const QString& idNumber) {
    return exists(db, QStringLiteral("SELECT 1 FROM huiyuanxinxi WHERE 证件号码 = ? LIMIT 1"), idNumber);
}

FindResult isLostCardNumber(const QString& number) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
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
            {QStringLiteral("助记码"), m.mnemonic},
            {QStringLiteral("卡类型"), m.type},
            {QStringLiteral("卡号"), m.cardNumber},
            {QStringLiteral("姓名"), m.name},
            {QStringLiteral("性别"), m.gender},
            {QStringLiteral("生日"), m.birthday},
            {QStringLiteral("开卡时间"), dayValue(appClock().today())},
        };
        if (m.hasExpiry)
            fields.append({QStringLiteral("到期时间"), dateTimeValue(QDateTime(m.expiry, QTime(0, 0)))});
        fields.append({QStringLiteral("联系方式"), m.phone});
        fields.append({QStringLiteral("联系地址"), m.address});
        if (m.type == kStoredValueCardText)
            fields.append({QStringLiteral("存储金额"), parseNumber(m.balanceText)});
        if (m.type == kCountCardText)
            fields.append({QStringLiteral("次数"), parseNumber(m.countText)});
        fields.append({QStringLiteral("用户密码"), m.password});
        fields.append({QStringLiteral("备注"), m.remark});
        fields.append({QStringLiteral("证件号码"), m.idNumber});
        return insertRow(db, QStringLiteral("huiyuanxinxi"), fields);
    });
}

bool storeMemberChanges(const MemberChanges& c) {
    const QString event =
        QStringLiteral("会员信息修改： 修改了卡号：") + c.cardNumber + QStringLiteral("的会员基本信息！");
    return runDeskAction(event, [&](SqlConnection& db) {
        if (c.changeExpiry &&
            !(db.execute(QStringLiteral("update huiyuanxinxi set 到期时间 = ? where ID = ?"),
                         {dateTimeValue(QDateTime(c.expiry, QTime(0, 0))), c.rowId}) &&
              db.changes() == 1))
            return false;
        return db.execute(
                   QStringLiteral("update huiyuanxinxi set 姓名 = ?, 助记码 = ?, 性别 = ?, 联系方式 = ?, "
                                  "生日 = ?, 联系地址 = ?, 备注 = ?, 证件号码 = ? where ID = ?"),
                   {c.name, c.mnemonic, c.gender, c.phone, c.birthday, c.address, c.remark, c.idNumber,
                    c.rowId}) &&
               db.changes() == 1;
    });
}

bool storeCardLoss(const QString& number) {
    // A card must never be listed as lost while its member still reads as usable.
    return runDeskAction(
        QStringLiteral("会员挂失：卡号：") + number + QStringLiteral("已挂失"), [&](SqlConnection& db) {
            return insertRow(db, QStringLiteral("guashihuiyuan"),
                             {{QStringLiteral("挂失卡号"), number},
                              {QStringLiteral("挂失时间"), dayValue(appClock().now().date())}}) &&
                   writeRemark(db, number, kLostCardRemark);
        });
}

bool liftCardLoss(const QString& number) {
    return runDeskAction(
        QStringLiteral("会员取消挂失：卡号：") + number + QStringLiteral("已取消挂失"),
        [&](SqlConnection& db) {
            // A replaced card has no member under this number any more; then only
            // the loss row goes.
            return db.execute(QStringLiteral("delete from guashihuiyuan where 挂失卡号 = ?"), {number}) &&
                   db.execute(
                       QStringLiteral("update huiyuanxinxi set 备注 = ? where rowid = (select rowid from "
                                      "huiyuanxinxi where 卡号 = ? order by rowid limit 1)"),
                       {QString(), number});
        });
}

std::optional<QStringList> lostCardNumbers() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    QStringList numbers;
    if (!db->forEach(QStringLiteral("select 挂失卡号 from guashihuiyuan order by 挂失卡号"), {},
                     [&numbers](const SqlConnection::Row& r) { numbers << storedText(r.value(0)); }))
        return std::nullopt;
    return numbers;
}

bool storeCardReplacement(const QString& lost, const QString& fresh) {
    const QString event =
        QStringLiteral("会员补卡： 挂失卡号：") + lost + QStringLiteral(" 补新卡号为：") + fresh;
    return runDeskAction(event, [&](SqlConnection& db) {
        const QVariantList params{fresh, lost};
        for (const RecordTable& t : recordTables) {
            if (!db.execute(QStringLiteral("update ") + t.tableName() + QStringLiteral(" set ") + t.card() +
                                QStringLiteral(" = ? where ") + t.card() + QStringLiteral(" = ?"),
                            params))
                return false;
        }
        // The lost-card remark goes with the old number.
        return db.execute(QStringLiteral("update huiyuanxinxi set 卡号 = ? where 卡号 = ?"), params) &&
               db.changes() == 1 && writeRemark(db, fresh, QString());
    });
}

FindResult storedCardType(const QString& number, QString* cardType) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return FindResult::State::Failed;
    const DbValue type = db->scalar(
        QStringLiteral("select 卡类型 from huiyuanxinxi where 卡号 = ? order by rowid limit 1"), {number});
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
            if (!(db.execute(QStringLiteral("delete from huiyuanxinxi where 卡号 = ?"), {number}) &&
                  db.changes() > 0))
                return false;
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

std::optional<MemberRef> memberForPasswordRecovery(SqlConnection& db, const QString& idNumber, bool* failed) {
    std::optional<MemberRef> first;
    std::optional<MemberRef> storedValue;
    // The column ignores letter case; the typed number must match exactly.
    const bool read =
        db.forEach(QStringLiteral("select rowid, 卡号, 卡类型, 证件号码 from huiyuanxinxi where 证件号码 = ? "
                                  "order by rowid"),
                   {idNumber}, [&](const SqlConnection::Row& r) {
                       if (r.text(3) != idNumber)
                           return;
                       const MemberRef member{r.integer(0), r.text(1)};
                       if (!first)
                           first = member;
                       if (!storedValue && r.text(2) == kStoredValueCardText)
                           storedValue = member;
                   });
    if (failed)
        *failed = !read;
    if (!read)
        return std::nullopt;
    return storedValue ? storedValue : first;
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
        return db.execute(QStringLiteral("update huiyuanxinxi set 用户密码 = ? where rowid = ?"),
                          {password, member.rowId}) &&
               db.changes() == 1;
    });
}
