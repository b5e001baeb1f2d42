#include "members/memberstore.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/frontdesk.h"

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

SqlConnection* memberDb() {
    FrontDesk* desk = frontDesk();
    return desk ? desk->数据库连接1.connection().get() : nullptr;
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
    SqlConnection* db = memberDb();
    return db ? isLostCardNumber(*db, number) : FindResult::State::Failed;
}

FindResult isIssuedCardNumber(const QString& number) {
    SqlConnection* db = memberDb();
    return db ? isIssuedCardNumber(*db, number) : FindResult::State::Failed;
}

bool storeNewMember(const NewMember& m) {
    FrontDesk* desk = frontDesk();
    if (!desk || !desk->数据库连接1.connection())
        return false;
    const QString event = QStringLiteral("添加") + m.type + QStringLiteral("会员：  卡号：") + m.cardNumber +
                          QStringLiteral("  姓名：") + m.name;
    return desk->runAction(event, [&] {
        RecordSet& rs = desk->记录集1;
        if (!rs.open(QStringLiteral("select * from huiyuanxinxi")))
            return false;
        rs.addNew();
        rs.writeText(QStringLiteral("助记码"), m.mnemonic);
        rs.writeText(QStringLiteral("卡类型"), m.type);
        rs.writeText(QStringLiteral("卡号"), m.cardNumber);
        rs.writeText(QStringLiteral("姓名"), m.name);
        rs.writeText(QStringLiteral("性别"), m.gender);
        rs.writeText(QStringLiteral("生日"), m.birthday);
        rs.writeDate(QStringLiteral("开卡时间"), appClock().today(), RecordSet::DayOnly);
        if (m.hasExpiry)
            rs.writeDate(QStringLiteral("到期时间"), QDateTime(m.expiry, QTime(0, 0)), RecordSet::FullDate);
        rs.writeText(QStringLiteral("联系方式"), m.phone);
        rs.writeText(QStringLiteral("联系地址"), m.address);
        if (m.type == kStoredValueCardText)
            rs.writeNumber(QStringLiteral("存储金额"), parseNumber(m.balanceText));
        if (m.type == kCountCardText)
            rs.writeNumber(QStringLiteral("次数"), parseNumber(m.countText));
        rs.writeText(QStringLiteral("用户密码"), m.password);
        rs.writeText(QStringLiteral("备注"), m.remark);
        rs.writeText(QStringLiteral("证件号码"), m.idNumber);
        const bool stored = rs.store();
        rs.close();
        return stored;
    });
}

bool storeMemberChanges(const MemberChanges& c) {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return false;
    const QString event =
        QStringLiteral("会员信息修改： 修改了卡号：") + c.cardNumber + QStringLiteral("的会员基本信息！");
    return desk->runAction(event, [&] {
        if (c.changeExpiry) {
            RecordSet& rs = desk->记录集1;
            bool ok = rs.open(QStringLiteral("select * from huiyuanxinxi where ID = ?"), RecordSet::Sql,
                              {c.rowId}) &&
                      !rs.atEnd();
            if (ok) {
                rs.writeDate(QStringLiteral("到期时间"), QDateTime(c.expiry, QTime(0, 0)),
                             RecordSet::FullDate);
                ok = rs.store();
            }
            rs.close();
            if (!ok)
                return false;
        }
        return desk->数据库连接1.execute(
                   QStringLiteral(
                       "update huiyuanxinxi set 姓名 = ?, 助记码 = ?, 性别 = ?, 联系方式 = ?, 生日 = ?, "
                       "联系地址 = ?, 备注 = ?, 证件号码 = ? where ID = ?"),
                   {c.name, c.mnemonic, c.gender, c.phone, c.birthday, c.address, c.remark, c.idNumber,
                    c.rowId}) &&
               desk->数据库连接1.connection()->changes() == 1;
    });
}

bool storeCardLoss(const QString& number) {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return false;
    // A card must never be listed as lost while its member still reads as usable.
    return desk->runAction(QStringLiteral("会员挂失：卡号：") + number + QStringLiteral("已挂失"), [&] {
        RecordSet& rs = desk->记录集1;
        bool ok = rs.open(QStringLiteral("select * from guashihuiyuan"));
        if (ok) {
            rs.addNew();
            rs.writeText(QStringLiteral("挂失卡号"), number);
            rs.writeDate(QStringLiteral("挂失时间"), appClock().now(), RecordSet::DayOnly);
            ok = rs.store();
        }
        ok = ok && rs.open(QStringLiteral("select * from huiyuanxinxi")) && rs.find(number);
        if (ok) {
            rs.writeText(QStringLiteral("备注"), kLostCardRemark);
            ok = rs.store();
        }
        rs.close();
        return ok;
    });
}

bool liftCardLoss(const QString& number) {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return false;
    return desk->runAction(QStringLiteral("会员取消挂失：卡号：") + number + QStringLiteral("已取消挂失"),
                           [&] {
                               RecordSet& rs = desk->记录集1;
                               bool ok = desk->数据库连接1.execute(
                                   QStringLiteral("delete from guashihuiyuan where 挂失卡号 = ?"), {number});
                               // A replaced card has no member under this number any more; then only
                               // the loss row goes.
                               ok = ok && rs.open(QStringLiteral("select * from huiyuanxinxi"));
                               const FindResult member = ok ? rs.find(number) : FindResult::State::Failed;
                               ok = ok && !member.failed();
                               if (ok && member) {
                                   rs.writeText(QStringLiteral("备注"), QString());
                                   ok = rs.store();
                               }
                               rs.close();
                               return ok;
                           });
}

std::optional<QStringList> lostCardNumbers() {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return std::nullopt;
    RecordSet& rs = desk->记录集1;
    const bool opened = rs.open(QStringLiteral("select * from guashihuiyuan order by 挂失卡号"));
    QStringList numbers;
    for (; opened && !rs.atEnd() && !rs.failed(); rs.next())
        numbers << rs.readText(QStringLiteral("挂失卡号"));
    const bool readFailed = !opened || rs.failed();
    rs.close();
    if (readFailed)
        return std::nullopt;
    return numbers;
}

bool storeCardReplacement(const QString& lost, const QString& fresh) {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return false;
    const QString event =
        QStringLiteral("会员补卡： 挂失卡号：") + lost + QStringLiteral(" 补新卡号为：") + fresh;
    return desk->runAction(event, [&] {
        Connection& db = desk->数据库连接1;
        RecordSet& rs = desk->记录集1;
        const QVariantList params{fresh, lost};
        bool ok =
            db.execute(QStringLiteral("update xiaofeijilu set 消费卡号 = ? where 消费卡号 = ?"), params) &&
            db.execute(QStringLiteral("update duihuanjilu set 兑换卡号 = ? where 兑换卡号 = ?"), params) &&
            db.execute(QStringLiteral("update chongzhijilu set 充值卡号 = ? where 充值卡号 = ?"), params) &&
            db.execute(QStringLiteral("update huiyuanxinxi set 卡号 = ? where 卡号 = ?"), params) &&
            db.connection()->changes() == 1;
        // The lost-card remark goes with the old number.
        ok = ok && rs.open(QStringLiteral("select * from huiyuanxinxi")) && rs.find(fresh);
        if (ok) {
            rs.writeText(QStringLiteral("备注"), QString());
            ok = rs.store();
        }
        rs.close();
        return ok;
    });
}

FindResult storedCardType(const QString& number, QString* cardType) {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return FindResult::State::Failed;
    RecordSet& rs = desk->记录集1;
    const FindResult member =
        rs.open(QStringLiteral("select * from huiyuanxinxi")) ? rs.find(number) : FindResult::State::Failed;
    const QString type = member ? rs.readText(QStringLiteral("卡类型")) : QString();
    const bool readFailed = member.failed() || rs.failed();
    rs.close();
    if (readFailed)
        return FindResult::State::Failed;
    if (member && cardType)
        *cardType = type;
    return member;
}

bool storeCardReturn(const QString& number) {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return false;
    return desk->runAction(QStringLiteral("会员退卡：卡号：") + number + QStringLiteral("已退卡"), [&] {
        DatabaseHandle& db = desk->外部数据库1;
        return db.execute(QStringLiteral("delete from huiyuanxinxi where 卡号 = ?"), {number}) &&
               db.connection()->changes() > 0 &&
               db.execute(QStringLiteral("delete from xiaofeijilu where 消费卡号 = ?"), {number}) &&
               db.execute(QStringLiteral("delete from duihuanjilu where 兑换卡号 = ?"), {number});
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

bool storeCardPassword(const MemberRef& member, const QString& password) {
    FrontDesk* desk = frontDesk();
    if (!desk)
        return false;
    const QString event =
        QStringLiteral("修改卡号密码：修改卡号：") + member.cardNumber + QStringLiteral("的密码");
    return desk->runAction(event, [&] {
        return desk->数据库连接1.execute(
                   QStringLiteral("update huiyuanxinxi set 用户密码 = ? where rowid = ?"),
                   {password, member.rowId}) &&
               desk->数据库连接1.connection()->changes() == 1;
    });
}
