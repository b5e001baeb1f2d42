/*
 * Reads members and their records through the desk connection. Each query row is copied into a
 * StoredValues, a list of column names and values that is looked up by name, so callers never
 * depend on column positions. The helpers turn a missing connection or a failed query into an
 * empty optional, and the record readers map every stored row of one table kind to a list of
 * display texts. Only the two per-day readers at the end give 0 or an empty list when the read
 * fails, so for them a failure looks the same as having no records.
 */
#include "transactions/cardreads.h"

#include "platform/numbertext.h"
#include "services/frontdesk.h"
#include "services/membertable.h"
#include "services/recordtables.h"

namespace {

// Every row of a query; none when it fails.
std::optional<QList<StoredValues>> readRows(const QString& sql, const QVariantList& params) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return std::nullopt;
    QList<StoredValues> rows;
    // If the query fails partway, the rows read so far are dropped and the result is none.
    if (!db->forEach(sql, params, [&rows](const SqlConnection::Row& r) { rows << StoredValues(r); }))
        return std::nullopt;
    return rows;
}

// The first column of every row as text; none when the query fails.
std::optional<QStringList> readTexts(const QString& sql,
                                     const std::function<QString(const StoredValues&)>& item) {
    const std::optional<QList<StoredValues>> rows = readRows(sql, {});
    if (!rows)
        return std::nullopt;
    QStringList out;
    for (const StoredValues& r : *rows)
        out << item(r);
    return out;
}

// A member's records of one table, in stored order.
std::optional<QList<StoredValues>> recordsOf(RecordTable::Kind kind, const QString& cardNumber) {
    const RecordTable& t = recordTable(kind);
    // The table and column names are joined into the text; only the card number is bound.
    return readRows(QStringLiteral("select * from ") + t.tableName() + QStringLiteral(" where ") + t.card() +
                        QStringLiteral(" = ? order by rowid"),
                    {cardNumber});
}

std::optional<QList<QStringList>> rowsOf(const std::optional<QList<StoredValues>>& records,
                                         const std::function<QStringList(const StoredValues&)>& row) {
    if (!records)
        return std::nullopt;
    QList<QStringList> out;
    for (const StoredValues& r : *records)
        out << row(r);
    return out;
}

} // namespace

StoredValues::StoredValues(const SqlConnection::Row& row) {
    // Names and values are appended in step, so index i of one list always pairs with index i of
    // the other.
    for (int i = 0; i < row.columnCount(); ++i) {
        m_names << row.columnName(i);
        m_values << row.value(i);
    }
}

QVariant StoredValues::read(const QString& column) const {
    // The scan ignores case and stops at the first match, so when a name appears twice (as with
    // "rowid, *") the earlier column wins.
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(column, Qt::CaseInsensitive) == 0)
            return m_values[i];
    // A column the row lacks reads as an invalid QVariant.
    return QVariant();
}

StoredMember readStoredMember(SqlConnection& db, const QString& cardNumber) {
    StoredMember m;
    bool found = false;
    // When several members share the card number, "order by rowid limit 1" picks the earliest
    // stored one.
    const bool read = db.forEach(QStringLiteral("select rowid, * from %1 where %2 = ? order by rowid limit 1")
                                     .arg(MemberTable::name, MemberColumn::cardNumber),
                                 {cardNumber}, [&](const SqlConnection::Row& r) {
                                     found = true;
                                     m.rowId = r.integer(0);
                                     m.values = StoredValues(r);
                                 });
    // Failed means the query itself did not run; NotFound means it ran and returned no row.
    m.result = !read   ? FindResult::State::Failed
               : found ? FindResult::State::Found
                       : FindResult::State::NotFound;
    // On failure the values are reset, so a row read before the failure is not kept.
    if (!read)
        m.values = StoredValues();
    return m;
}

StoredMember readStoredMember(const QString& cardNumber) {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    // Without a connection the default StoredMember is returned.
    return db ? readStoredMember(*db, cardNumber) : StoredMember();
}

bool memberTableReadable() {
    const std::shared_ptr<SqlConnection> db = deskConnection();
    // "limit 0" returns no rows but the statement still has to prepare, so a missing table fails.
    // Only that failure is checked.
    return db &&
           !db->scalar(QStringLiteral("select rowid from ") + MemberTable::name + QStringLiteral(" limit 0"))
                .failed();
}

std::optional<QString> storedCardPassword(const QString& cardNumber) {
    const StoredMember m = readStoredMember(cardNumber);
    // NotFound and Failed both give none, so a caller cannot tell them apart here.
    if (!m.result.found())
        return std::nullopt;
    return m.values.readText(MemberColumn::password);
}

std::optional<QList<QStringList>> consumptionRows(const QString& cardNumber, bool countCard) {
    // A count card reads the count column and any other card reads the amount column.
    const QString valueColumn = countCard ? QStringLiteral("消费次数") : QStringLiteral("消费金额");
    const RecordTable& t = recordTable(RecordTable::Consumption);
    return rowsOf(recordsOf(t.kind, cardNumber), [&](const StoredValues& r) -> QStringList {
        // Each row is date, value, goods, ID and points, in that order.
        return {dateText(r.readDate(t.time()).date()), numberText(r.readNumber(valueColumn)),
                r.readText(QStringLiteral("消费商品")), QString::number(r.readInteger(QStringLiteral("ID"))),
                r.readText(QStringLiteral("赠送积分"))};
    });
}

std::optional<QList<QStringList>> exchangeRows(const QString& cardNumber) {
    const RecordTable& t = recordTable(RecordTable::Exchange);
    return rowsOf(recordsOf(t.kind, cardNumber), [&](const StoredValues& r) -> QStringList {
        // The empty fifth text keeps the same five columns as the consumption rows.
        return {dateText(r.readDate(t.time()).date()), numberText(r.readNumber(QStringLiteral("兑换积分"))),
                r.readText(QStringLiteral("兑换礼品")), QString::number(r.readInteger(QStringLiteral("ID"))),
                QString()};
    });
}

std::optional<QList<QStringList>> rechargeRows(const QString& cardNumber, bool countCard) {
    const QString amountColumn = countCard ? QStringLiteral("充值次数") : QStringLiteral("充值金额");
    const RecordTable& t = recordTable(RecordTable::Recharge);
    return rowsOf(recordsOf(t.kind, cardNumber), [&](const StoredValues& r) -> QStringList {
        // Recharge rows use their own order: card, name, amount, date, ID.
        return {r.readText(t.card()), r.readText(t.name()), numberText(r.readNumber(amountColumn)),
                dateText(r.readDate(t.time()).date()), QString::number(r.readInteger(QStringLiteral("ID")))};
    });
}

std::optional<QStringList> goodsNames() {
    // The names are sorted with the PINYIN collation on the connection.
    return readTexts(QStringLiteral("select 商品名称 from shangpinjilu order by 商品名称 COLLATE PINYIN"),
                     [](const StoredValues& r) { return r.readText(QStringLiteral("商品名称")); });
}

std::optional<QStringList> discountTexts() {
    return readTexts(
        QStringLiteral("select 会员折扣 from zhekou order by 会员折扣"),
        [](const StoredValues& r) { return numberText(r.readNumber(QStringLiteral("会员折扣"))); });
}

std::optional<QStringList> giftNames() {
    return readTexts(QStringLiteral("select 礼品名称 from lipinjilu order by 礼品名称 COLLATE PINYIN"),
                     [](const StoredValues& r) { return r.readText(QStringLiteral("礼品名称")); });
}

std::optional<double> giftPoints(const QString& gift) {
    const std::optional<QList<StoredValues>> rows =
        readRows(QStringLiteral("select 礼品积分 from lipinjilu where 礼品名称 = ?"), {gift});
    if (!rows)
        return std::nullopt;
    // A gift that is not stored gives 0 points, while a failed read gives none. If a name is
    // stored twice, the first row is used.
    return rows->isEmpty() ? 0.0 : rows->first().readNumber(QStringLiteral("礼品积分"));
}

double dayConsumptionSum(const QString& cardNumber, bool countCard, const QDate& day) {
    const QString column = countCard ? QStringLiteral("消费次数") : QStringLiteral("消费金额");
    const RecordTable& t = recordTable(RecordTable::Consumption);
    // A failed read also gives 0, so it sums the same as a day with no records.
    const std::optional<QList<StoredValues>> rows =
        readRows(QStringLiteral("select sum(") + column + QStringLiteral(") as 合计 from ") + t.tableName() +
                     QStringLiteral(" where ") + t.card() + QStringLiteral(" = ? and ") + t.time() +
                     QStringLiteral(" = ?"),
                 {cardNumber, day});
    // No record: NULL, read as 0.
    return rows && !rows->isEmpty() ? rows->first().readNumber(QStringLiteral("合计")) : 0.0;
}

QStringList dayConsumptionGoods(const QString& cardNumber, const QDate& day) {
    const RecordTable& t = recordTable(RecordTable::Consumption);
    const std::optional<QList<StoredValues>> rows =
        readRows(QStringLiteral("select * from ") + t.tableName() + QStringLiteral(" where ") + t.card() +
                     QStringLiteral(" = ? and ") + t.time() + QStringLiteral(" = ? order by rowid"),
                 {cardNumber, day});
    QStringList goods;
    // A failed read gives an empty list, the same as a day with no purchases.
    for (const StoredValues& r : rows.value_or(QList<StoredValues>()))
        goods << r.readText(QStringLiteral("消费商品"));
    return goods;
}
