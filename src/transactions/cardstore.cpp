/*
 * Stores the counter's card transactions on the front desk's connection, each inside one
 * ActionScope. The member row is reread inside the scope and the cardrules rule runs again on the
 * stored values. The member update, the new or deleted record, and the log are then committed
 * together. Consumption, exchange and recharge share storeOnMember, which takes a lambda turning
 * the stored row and the moment into a MemberChange. An undo has its own path because it reads and
 * deletes a record. Changes are written as the stored value plus a difference, and any failed step
 * skips every later step.
 */
#include "transactions/cardstore.h"

#include "members/memberstore.h"
#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/frontdesk.h"
#include "services/membertable.h"
#include "services/recordtables.h"
#include "transactions/cardreads.h"

#include <QList>
#include <QPair>

namespace {

using Columns = QList<QPair<QString, QVariant>>;

// The stored values a check reads; the expiry stays the snapshot's.
CardRow storedCardRow(const StoredValues& row) {
    CardRow r;
    // Lost comes from the remark text; the stored row carries no lost flag of its own.
    r.lost = isLostRemark(row.readText(MemberColumn::remark));
    r.points = row.readNumber(MemberColumn::points);
    r.count = row.readNumber(MemberColumn::count);
    r.balance = row.readNumber(MemberColumn::balance);
    return r;
}

// The stored value of column plus change: what a write puts back, so that a
// change written to the row after the dialog loaded it is kept. Money stays
// in cents.
double storedPlus(const StoredValues& row, const QString& column, double change) {
    // Only money is rounded; points and uses are written unrounded. For example, a stored 10.1
    // minus 0.2 is written as 9.9 rather than the double's near value.
    const double value = row.readNumber(column) + change;
    return column == MemberColumn::balance ? roundHalfUp(value, 2) : value;
}

// An empty change succeeds without running a statement. Requiring exactly one changed row makes a
// vanished rowid fail the action.
bool updateMember(SqlConnection& db, qint64 rowId, const Columns& columns) {
    if (columns.isEmpty())
        return true;
    QStringList sets;
    QVariantList values;
    for (const auto& [column, value] : columns) {
        sets << quotedIdentifier(column) + QStringLiteral(" = ?");
        values << value;
    }
    // The rowid is bound last, matching the final placeholder in the where clause.
    values << rowId;
    return db.execute(QStringLiteral("update ") + MemberTable::name + QStringLiteral(" set ") +
                          sets.join(QLatin1Char(',')) + QStringLiteral(" where rowid = ?"),
                      values) &&
           db.changes() == 1;
}

// Binds one placeholder per column; success is the statement's result alone, without a row-count
// check.
bool insertRecord(SqlConnection& db, const QString& table, const Columns& columns) {
    QStringList names;
    QVariantList values;
    for (const auto& [column, value] : columns) {
        names << quotedIdentifier(column);
        values << value;
    }
    return db.execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                          names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                          QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                          QLatin1Char(')'),
                      values);
}

// What an action makes of the member's row as stored.
struct MemberChange {
    // Anything but None stops storeOnMember before any write.
    CardRefusal refusal = CardRefusal::None;
    Columns member; // the changed columns of the member row
    Columns record; // the new record's columns
    QString logText;
};

// One action of the counter: the member's row read as stored inside the
// transaction, the change the rule gives for it, the new record of table and
// the log row, all dated at the same moment, stored together or not at all.
CardStoreOutcome
storeOnMember(const QString& cardNumber, RecordTable::Kind table,
              const std::function<MemberChange(const StoredValues& row, const QDateTime& now)>& change) {
    // With no connection, the result stays unstored and unrefused.
    CardStoreOutcome result;
    const std::shared_ptr<SqlConnection> db = deskConnection();
    if (!db)
        return result;
    const QDateTime now = appClock().now();
    ActionScope scope;
    // An inactive scope leaves a default StoredMember, whose failed result stops every later step.
    const StoredMember stored = scope.active() ? readStoredMember(*db, cardNumber) : StoredMember();
    bool ok = stored.result.found();
    MemberChange c;
    if (ok) {
        c = change(stored.values, now);
        result.refusal = c.refusal;
        // The refusal is kept in the result, so the dialog can tell it even though nothing is
        // stored.
        ok = !result.refused() && updateMember(*db, stored.rowId, c.member);
    }
    ok = ok && insertRecord(*db, recordTable(table).tableName(), c.record);
    // The log row gets the same moment that dated the record and the last-use day.
    ok = ok && scope.commit(c.logText, now);
    // Leaving the scope rolls back whatever was not committed.
    result.stored = ok;
    return result;
}

} // namespace

// Reruns the consumption rule on the stored values with the dialog's input and turns its writes
// into columns.
CardStoreOutcome storeConsumption(const ConsumeInput& input, const ConsumeRecordTexts& texts) {
    return storeOnMember(
        input.cardNumber, RecordTable::Consumption, [&](const StoredValues& row, const QDateTime& now) {
            // The stored CardRow has no expiry, so here the rule checks only lost, stock and
            // input.
            const ConsumeOutcome outcome = consumeOutcome(storedCardRow(row), input);
            MemberChange c;
            c.refusal = outcome.refusal;
            const ConsumeWrites& w = outcome.writes;
            if (w.addPoints)
                c.member << qMakePair(MemberColumn::points,
                                      QVariant(storedPlus(row, MemberColumn::points, *w.addPoints)));
            if (w.takeUses)
                c.member << qMakePair(MemberColumn::count,
                                      QVariant(storedPlus(row, MemberColumn::count, -*w.takeUses)));
            if (w.takeMoney)
                c.member << qMakePair(MemberColumn::balance,
                                      QVariant(storedPlus(row, MemberColumn::balance, -*w.takeMoney)));
            // The last-use day is written on every consumption that is not refused, even one with
            // no other member change.
            c.member << qMakePair(MemberColumn::lastUse, dayValue(now.date()));

            const RecordTable& t = recordTable(RecordTable::Consumption);
            c.record << qMakePair(t.card(), QVariant(input.cardNumber))
                     << qMakePair(t.name(), QVariant(texts.name))
                     << qMakePair(t.time(), dayValue(now.date()));
            if (w.amount)
                c.record << qMakePair(QStringLiteral("消费金额"), QVariant(*w.amount));
            if (w.uses)
                c.record << qMakePair(QStringLiteral("消费次数"), QVariant(*w.uses));
            c.record << qMakePair(QStringLiteral("消费商品"), QVariant(texts.goods));
            if (w.writeBonusText)
                c.record << qMakePair(QStringLiteral("赠送积分"), QVariant(input.bonusText));
            // The credited figures are always written, as 0 when nothing was credited, because
            // undoStoredValue tells the unticked case by them.
            c.record << qMakePair(QStringLiteral("入账积分"), QVariant(w.creditedPoints))
                     << qMakePair(QStringLiteral("入账赠送积分"), QVariant(w.creditedBonus));
            c.logText = w.logText;
            return c;
        });
}

// ---- undo, gift return, refund ----

namespace {

// The record with this ID under the member's card; none when it is not
// there, failed when it could not be read.
std::optional<UndoRecord> readUndoRecord(SqlConnection& db, const UndoInput& in, qint64 id, bool& read) {
    // Filtering on the card as well as the ID makes another member's record read as gone. When
    // several rows match, the last one read wins.
    const RecordTable& t = recordTable(in.record);
    std::optional<StoredValues> row;
    read =
        db.forEach(QStringLiteral("select * from ") + t.tableName() + QStringLiteral(" where ID = ? and ") +
                       quotedIdentifier(t.card()) + QStringLiteral(" = ?"),
                   {id, in.cardNumber}, [&row](const SqlConnection::Row& r) { row = StoredValues(r); });
    // A failed read and a missing row both return none; only the read flag tells them apart.
    if (!read || !row)
        return std::nullopt;
    UndoRecord r;
    switch (in.record) {
    case RecordTable::Consumption:
        r.amount = row->readNumber(QStringLiteral("消费金额"));
        r.uses = row->readNumber(QStringLiteral("消费次数"));
        r.creditedPoints = row->readNumber(QStringLiteral("入账积分"));
        r.creditedBonus = row->readNumber(QStringLiteral("入账赠送积分"));
        r.bonusTyped = !row->readText(QStringLiteral("赠送积分")).isEmpty();
        break;
    case RecordTable::Exchange:
        r.points = row->readNumber(QStringLiteral("兑换积分"));
        break;
    case RecordTable::Recharge:
        r.amount = row->readNumber(QStringLiteral("充值金额"));
        r.uses = row->readNumber(QStringLiteral("充值次数"));
        break;
    }
    return r;
}

} // namespace

// A non-numeric ID or a missing connection returns a default result: not stored and not refused.
UndoStoreOutcome storeUndo(const UndoInput& input, const QString& recordId) {
    UndoStoreOutcome result;
    const std::shared_ptr<SqlConnection> db = deskConnection();
    bool idOk = false;
    const qint64 id = recordId.toLongLong(&idOk);
    if (!db || !idOk)
        return result;
    ActionScope scope;
    if (!scope.active())
        return result;
    bool read = false;
    const std::optional<UndoRecord> record = readUndoRecord(*db, input, id, read);
    // A failed read returns without a refusal, unlike a record that is simply gone.
    if (!read)
        return result;
    // A record that is gone becomes RecordGone here.
    const UndoOutcome outcome = undoOutcome(input, record);
    result.refusal = outcome.refusal;
    if (outcome.refused())
        return result; // already undone, or never the member's
    const UndoWrites& w = outcome.writes;

    // From the stored values: a change written since the dialog loaded is kept.
    const StoredMember stored = readStoredMember(*db, input.cardNumber);
    bool ok = stored.result.found();
    if (ok) {
        Columns member;
        if (w.addMoney)
            member << qMakePair(MemberColumn::balance,
                                QVariant(storedPlus(stored.values, MemberColumn::balance, *w.addMoney)));
        if (w.addUses)
            member << qMakePair(MemberColumn::count,
                                QVariant(storedPlus(stored.values, MemberColumn::count, *w.addUses)));
        if (w.addPoints)
            member << qMakePair(MemberColumn::points,
                                QVariant(storedPlus(stored.values, MemberColumn::points, *w.addPoints)));
        // A change with no member columns succeeds without an update.
        ok = updateMember(*db, stored.rowId, member);
    }
    // Requiring exactly one deleted row makes the whole undo fail if the record vanished
    // meanwhile.
    ok = ok &&
         db->execute(QStringLiteral("delete from ") + recordTable(input.record).tableName() +
                         QStringLiteral(" where ID = ?"),
                     {id}) &&
         db->changes() == 1;
    // Unlike storeOnMember, no moment is passed with the log text.
    ok = ok && scope.commit(w.logText);
    // Leaving the scope rolls back whatever was not committed.
    result.stored = ok;
    // The writes, and so the dialog's message, come back only once the undo is committed.
    if (ok)
        result.writes = w;
    return result;
}

// ---- exchange, recharge ----

CardStoreOutcome storeExchange(const ExchangeInput& input, const QString& name) {
    // Reruns the exchange rule on the stored values. Without takePoints the spent points read 0,
    // and the record is still built with 0 points.
    return storeOnMember(
        input.cardNumber, RecordTable::Exchange, [&](const StoredValues& row, const QDateTime& now) {
            const ExchangeOutcome outcome = exchangeOutcome(storedCardRow(row), input);
            MemberChange c;
            c.refusal = outcome.refusal;
            const double spent = outcome.takePoints.value_or(0);
            if (outcome.takePoints)
                c.member << qMakePair(MemberColumn::points,
                                      QVariant(storedPlus(row, MemberColumn::points, -spent)));
            c.member << qMakePair(MemberColumn::lastUse, dayValue(now.date()));
            const RecordTable& t = recordTable(RecordTable::Exchange);
            c.record << qMakePair(t.card(), QVariant(input.cardNumber)) << qMakePair(t.name(), QVariant(name))
                     << qMakePair(t.time(), dayValue(now.date()))
                     << qMakePair(QStringLiteral("兑换积分"), QVariant(spent))
                     << qMakePair(QStringLiteral("兑换礼品"), QVariant(input.giftText));
            c.logText = outcome.logText;
            return c;
        });
}

// Reruns the recharge rule on the stored values. The record keeps the card type's text and the
// amount actually received, not the typed value. No last-use day is written.
CardStoreOutcome storeRecharge(const RechargeInput& input, const QString& name) {
    return storeOnMember(
        input.cardNumber, RecordTable::Recharge, [&](const StoredValues& row, const QDateTime& now) {
            const RechargeOutcome outcome = rechargeOutcome(storedCardRow(row), input);
            MemberChange c;
            c.refusal = outcome.refusal;
            const bool count = outcome.countCard;
            // The new value was computed from the row read inside this transaction, so it is
            // written as it is rather than through storedPlus.
            if (outcome.newValue)
                c.member << qMakePair(count ? MemberColumn::count : MemberColumn::balance,
                                      QVariant(*outcome.newValue));
            const RecordTable& t = recordTable(RecordTable::Recharge);
            c.record << qMakePair(t.card(), QVariant(input.cardNumber))
                     << qMakePair(QStringLiteral("充值卡类型"), QVariant(cardTypeText(input.type)))
                     << qMakePair(t.name(), QVariant(name))
                     << qMakePair(count ? QStringLiteral("充值次数") : QStringLiteral("充值金额"),
                                  QVariant(outcome.added))
                     << qMakePair(t.time(), dayValue(now.date()));
            c.logText = outcome.logText;
            return c;
        });
}
