/*
 * Writes fixture rows straight into the database through parameterized inserts, one function per
 * table, all through insert(). insert() returns the new row ID, or 0 with a logged warning on
 * failure. orNull and emptyAsNull turn the structs' absent fields into NULL parameters. Each value
 * list must follow its column list in order. rekeyRow moves a stored row to another rowid.
 */
#include "testdata.h"

#include "platform/database.h"

namespace {

// std::nullopt binds as NULL, while an engaged empty string stays an empty string.
QVariant orNull(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

// For fields where an empty QString means none: "" binds NULL, and any other text binds as itself.
QVariant emptyAsNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// what names the row kind in the warning, e.g. "member not stored: " followed by the database's
// message.
qint64 insert(SqlConnection& db, const char* what, const QString& sql, const QVariantList& params) {
    if (db.execute(sql, params))
        return db.lastInsertRowId();
    qWarning("%s not stored: %s", what, qUtf8Printable(db.lastError()));
    return 0;
}

} // namespace

qint64 storeMember(SqlConnection& db, const TestMember& m) {
    // Seventeen columns, seventeen placeholders and seventeen values, matched by position. E.g.
    // the eighth value, emptyAsNull(m.expiry), fills 到期时间, while remark always binds as text, even
    // when empty.
    return insert(
        db, "member",
        QStringLiteral("insert into huiyuanxinxi (助记码, 卡类型, 卡号, 姓名, 性别, 生日, 开卡时间, "
                       "到期时间, 联系方式, 联系地址, 存储金额, 次数, 积分, 用户密码, 备注, "
                       "证件号码, 最后一次消费时间) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {orNull(m.mnemonic), m.type, m.card, m.name, orNull(m.sex), orNull(m.birthday), m.opened,
         emptyAsNull(m.expiry), orNull(m.phone), orNull(m.address), m.balance, m.count, m.points,
         orNull(m.password), m.remark, orNull(m.idNumber), emptyAsNull(m.lastUse)});
}

qint64 storeConsumption(SqlConnection& db, const ConsumptionRow& c) {
    // Nine columns in this order. goods and bonusText bind NULL when absent.
    return insert(
        db, "consumption",
        QStringLiteral("insert into xiaofeijilu (消费卡号, 消费姓名, 消费时间, 消费金额, 消费次数, "
                       "消费商品, 赠送积分, 入账积分, 入账赠送积分) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {c.card, c.name, c.day, c.amount, c.uses, orNull(c.goods), orNull(c.bonusText), c.creditedPoints,
         c.creditedBonus});
}

qint64 storeExchange(SqlConnection& db, const ExchangeRow& e) {
    return insert(db, "exchange",
                  QStringLiteral("insert into duihuanjilu (兑换卡号, 兑换姓名, 兑换时间, 兑换积分, 兑换礼品) "
                                 "values (?, ?, ?, ?, ?)"),
                  {e.card, e.name, e.day, e.points, e.gift});
}

qint64 storeRecharge(SqlConnection& db, const RechargeRow& r) {
    return insert(
        db, "recharge",
        QStringLiteral("insert into chongzhijilu (充值卡号, 充值卡类型, 充值卡姓名, 充值金额, 充值次数, "
                       "充值时间) values (?, ?, ?, ?, ?, ?)"),
        {r.card, r.type, r.name, r.money, r.uses, r.day});
}

qint64 storeLostCard(SqlConnection& db, const LostCardRow& l) {
    return insert(db, "lost card",
                  QStringLiteral("insert into guashihuiyuan (挂失卡号, 挂失时间) values (?, ?)"),
                  {l.card, l.day});
}

bool rekeyRow(SqlConnection& db, const QString& table, qint64 from, qint64 to) {
    // The table name is spliced into the SQL text because only values can be bound. Success also
    // needs exactly one changed row, so a rowid `from` that does not exist gives false even though
    // the statement ran.
    if (db.execute(QStringLiteral("update %1 set rowid = ? where rowid = ?").arg(table), {to, from}) &&
        db.changes() == 1)
        return true;
    qWarning("%s row %lld not rekeyed: %s", qUtf8Printable(table), from, qUtf8Printable(db.lastError()));
    return false;
}

qint64 storeSupplier(SqlConnection& db, const TestSupplier& s) {
    // mnemonic binds NULL when absent, and prepaidOn binds NULL when empty. The other values bind
    // as given.
    return insert(
        db, "supplier",
        QStringLiteral("insert into gonghuoshangjilu (供货商名称, 供货商助记码, 供货商电话, 供货商地址, "
                       "供应商品, 预存款, 预存时间, 进货总金额, 进货余款, 进货欠款, 业务员姓名) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {s.name, orNull(s.mnemonic), s.phone, s.address, s.goods, s.prepayment, emptyAsNull(s.prepaidOn),
         s.total, s.balance, s.debt, s.salesman});
}

qint64 storePurchase(SqlConnection& db, const PurchaseRow& p) {
    return insert(db, "purchase",
                  QStringLiteral("insert into jinhuojilu (供货商, 进货单据号, 进货商品, 进货金额, 进货时间) "
                                 "values (?, ?, ?, ?, ?)"),
                  {p.supplier, p.voucher, p.goods, p.amount, p.day});
}

qint64 storeReturn(SqlConnection& db, const ReturnRow& r) {
    return insert(
        db, "return",
        QStringLiteral(
            "insert into tuihuojilu (退货供货商, 退货金额, 退货时间, 退货商品) values (?, ?, ?, ?)"),
        {r.supplier, r.amount, r.day, r.goods});
}
