/*
 * Turns a member's values and the typed input of a consumption, undo, exchange or recharge into
 * the writes to make, or into the refusal to give. Each public function dispatches on the card
 * type (and, for an undo, the record table) to a helper in an anonymous namespace. The helper
 * checks the refusals in a fixed order and fills an outcome whose optional members mark which
 * stored values change. Because the same functions judge both the dialog's snapshot and the row
 * reread inside the write, their result depends only on the CardRow and the input. An undo works
 * from the values its record stored, never from the settings as they are now.
 */
#include "transactions/cardrules.h"

#include "platform/numbertext.h"
#include "transactions/transactionmath.h"

namespace {

// An empty, zero or negative input is refused alike.
bool isPositive(double value) {
    // A NaN compares false here, so it is refused like zero.
    return value > 0;
}

bool expired(const CardRow& row, const QDateTime& now) {
    // A row without an expiry is never expired here. Because the comparison is strict, the exact
    // moment of expiry still passes.
    return row.expiry && now > *row.expiry;
}

// The writes stay default, so a refused action changes no stored value and logs nothing.
ConsumeOutcome refused(CardRefusal refusal) {
    ConsumeOutcome o;
    o.refusal = refusal;
    return o;
}

// Checks expiry, then input. There is no stock check because a points card only gains. The earned
// points and the bonus are kept apart in the credited fields so that undoPoints can take back
// exactly these.
ConsumeOutcome consumePoints(const CardRow& row, const ConsumeInput& in) {
    if (expired(row, in.now))
        return refused(CardRefusal::Expired);
    const double amount = typedMoney(in.amountText);
    if (!isPositive(amount))
        return refused(CardRefusal::NoInput);
    const double bonus = typedNumber(in.bonusText);
    const double earned = earnedPoints(amount, in.pointsRate);
    const double added = earned + bonus;
    ConsumeOutcome o;
    ConsumeWrites& w = o.writes;
    w.addPoints = added;
    w.amount = amount;
    // The bonus text is stored only when one was typed; undo reads a non-empty stored text as
    // bonusTyped.
    w.writeBonusText = !in.bonusText.isEmpty();
    w.creditedPoints = earned;
    w.creditedBonus = bonus;
    w.logText = QStringLiteral("积分卡消费：卡号：") + in.cardNumber + QStringLiteral("增加积分：") +
                numberText(added) + QStringLiteral("分");
    return o;
}

// Checks stock before expiry and input, so a card that is both short and expired is refused as
// short. For example, 3 uses left and "5" typed gives ShortOfUses.
ConsumeOutcome consumeCount(const CardRow& row, const ConsumeInput& in) {
    const double uses = typedNumber(in.amountText);
    if (lessThan(row.count, uses))
        return refused(CardRefusal::ShortOfUses);
    if (expired(row, in.now))
        return refused(CardRefusal::Expired);
    if (!isPositive(uses))
        return refused(CardRefusal::NoInput);
    ConsumeOutcome o;
    ConsumeWrites& w = o.writes;
    w.takeUses = uses;
    w.uses = uses;
    // The log states the uses as typed, not as parsed.
    w.logText = QStringLiteral("次数卡消费： 卡号：") + in.cardNumber + QStringLiteral(" 消费次数：") +
                in.amountText + QStringLiteral("次");
    return o;
}

// Same order as count cards: balance, then expiry, then input. Points are credited only when
// earnsPoints is set.
ConsumeOutcome consumeStoredValue(const CardRow& row, const ConsumeInput& in) {
    const double amount = typedMoney(in.amountText);
    if (lessThan(row.balance, amount))
        return refused(CardRefusal::ShortOfMoney);
    if (expired(row, in.now))
        return refused(CardRefusal::Expired);
    if (!isPositive(amount))
        return refused(CardRefusal::NoInput);
    const double bonus = typedNumber(in.bonusText);
    const double earned = earnedPoints(amount, in.pointsRate);
    const double added = earned + bonus;
    ConsumeOutcome o;
    ConsumeWrites& w = o.writes;
    w.takeMoney = amount;
    w.amount = amount;
    w.writeBonusText = !in.bonusText.isEmpty();
    // With earnsPoints off, both credited fields stay 0, and undoStoredValue reads two zeros as
    // "no points to take back".
    if (in.earnsPoints) {
        w.addPoints = added;
        w.creditedPoints = earned;
        w.creditedBonus = bonus;
    }
    w.logText = in.earnsPoints ? QStringLiteral("消费卡消费：卡号：") + in.cardNumber +
                                     QStringLiteral("消费金额：") + in.amountText +
                                     QStringLiteral("元 积分：") + numberText(added) + QStringLiteral("分")
                               : QStringLiteral("消费卡消费：卡号：") + in.cardNumber +
                                     QStringLiteral(" 消费金额：") + in.amountText + QStringLiteral("元");
    return o;
}

} // namespace

// Lost is checked first for every type, before any type-specific rule.
ConsumeOutcome consumeOutcome(const CardRow& row, const ConsumeInput& in) {
    if (row.lost)
        return refused(CardRefusal::Lost);
    switch (in.type) {
    case CardType::Points:
        return consumePoints(row, in);
    case CardType::Count:
        return consumeCount(row, in);
    case CardType::StoredValue:
        return consumeStoredValue(row, in);
    case CardType::None:
        break;
    }
    // A card of no known type ends here with no refusal, no writes and an empty log text.
    return {};
}

// ---- undo, gift return, refund ----

namespace {

// The title shared by every undo whose message does not name the card type.
const QString kConsumeTitle = QStringLiteral("会员消费");

// Takes back both credited figures as one sum. For example, creditedPoints 10 and creditedBonus 5
// give addPoints -15 and a total of "15".
UndoWrites undoPoints(const UndoInput& in, const UndoRecord& r) {
    const QString total = numberText(r.creditedPoints + r.creditedBonus);
    UndoWrites w;
    w.addPoints = -(r.creditedPoints + r.creditedBonus);
    w.logText = QStringLiteral("删除积分卡消费记录：删除卡号：") + in.cardNumber +
                QStringLiteral("消费记录 积分减少：") + total + QStringLiteral("分");
    // When a bonus was typed, the message breaks the sum into earned and bonus points.
    if (r.bonusTyped) {
        w.message = QStringLiteral("成功扣除积分：") + numberText(r.creditedPoints) +
                    QStringLiteral("分\r\n扣除赠送积分：") + numberText(r.creditedBonus) +
                    QStringLiteral("分\r\n共计扣除积分：") + total +
                    QStringLiteral("分\r\n积分卡扣除积分成功！");
        w.title = QStringLiteral("积分卡退货成功");
    } else {
        w.message = QStringLiteral("积分卡成功扣除积分：") + total + QStringLiteral("分");
        w.title = kConsumeTitle;
    }
    return w;
}

// The money always goes back. Points go back only when the consumption credited some.
UndoWrites undoStoredValue(const UndoInput& in, const UndoRecord& r) {
    const QString v = numberText(r.amount);
    const QString start = QStringLiteral("删除消费卡消费记录：删除卡号：") + in.cardNumber +
                          QStringLiteral("消费记录 金额增加：") + v + QStringLiteral("元");
    UndoWrites w;
    w.addMoney = r.amount;
    w.title = kConsumeTitle;
    // An exact comparison with 0 is enough, because a consumption without points stored the
    // literal 0 in both fields.
    if (r.creditedPoints == 0 && r.creditedBonus == 0) {
        // No points were credited (not ticked): the points stay as they are.
        w.logText = start;
        w.message = QStringLiteral("消费卡金额增加：") + v + QStringLiteral("元\r\n消费卡退货成功");
        return w;
    }
    w.addPoints = -(r.creditedPoints + r.creditedBonus);
    if (r.bonusTyped) {
        w.logText = start + QStringLiteral(" 积分减少：") + numberText(r.creditedPoints) +
                    QStringLiteral("分 扣除赠送积分：") + numberText(r.creditedBonus) + QStringLiteral("分");
        w.message = QStringLiteral("消费卡金额增加：") + v + QStringLiteral("元\r\n扣除积分：") +
                    numberText(r.creditedPoints) + QStringLiteral("分\r\n扣除赠送积分：") +
                    numberText(r.creditedBonus) + QStringLiteral("分\r\n消费卡退货成功！");
        w.title = QStringLiteral("消费卡退货成功");
    } else {
        // Without a typed bonus, the message states a single combined figure.
        const QString points = numberText(r.creditedPoints + r.creditedBonus);
        w.logText = start + QStringLiteral(" 积分减少：") + points + QStringLiteral("分");
        w.message = QStringLiteral("消费卡金额增加") + v + QStringLiteral("元\r\n扣除积分：") + points +
                    QStringLiteral("分");
    }
    return w;
}

// Adds the consumed uses back to the card.
UndoWrites undoCount(const UndoInput& in, const UndoRecord& r) {
    const QString v = numberText(r.uses);
    UndoWrites w;
    w.addUses = r.uses;
    w.logText = QStringLiteral("删除次数卡消费记录：删除卡号：") + in.cardNumber +
                QStringLiteral("消费记录 次数增加：") + v + QStringLiteral("次");
    w.message = QStringLiteral("次数卡增加次数：") + v + QStringLiteral("次\r\n次数卡退货成功！");
    w.title = kConsumeTitle;
    return w;
}

// Adds the spent points back, whatever the card type.
UndoWrites undoExchange(const UndoInput& in, const UndoRecord& r) {
    const QString shown = numberText(r.points);
    UndoWrites w;
    w.addPoints = r.points;
    w.logText = QStringLiteral("删除兑换记录：卡号：") + in.cardNumber + QStringLiteral(" 增加积分：") +
                shown + QStringLiteral("分");
    w.message = QStringLiteral("退货成功！\r\n该卡成功增加积分：") + shown + QStringLiteral("分");
    w.title = QStringLiteral("会员兑换");
    return w;
}

// The kind's holdsUses picks uses or money. The record stored what the card actually received (see
// rechargedAmount), so the subtraction cancels the recharge exactly.
UndoWrites undoRecharge(const UndoInput& in, const UndoRecord& r) {
    UndoWrites w;
    w.title = QStringLiteral("会员充值");
    if (cardKind(in.type).holdsUses) {
        const QString v = numberText(r.uses);
        w.addUses = -r.uses;
        w.logText = QStringLiteral("删除充值记录：扣除次数卡：") + in.cardNumber + QStringLiteral("次数：") +
                    v + QStringLiteral("次");
        w.message = QStringLiteral("成功删除此项充值记录！\r\n扣除会员次卡次数：") + v + QStringLiteral("次");
    } else {
        const QString v = numberText(r.amount);
        // The balance may fall below 0; the refund is taken back all the same.
        w.addMoney = -r.amount;
        w.logText = QStringLiteral("删除充值记录：扣除消费卡卡：") + in.cardNumber +
                    QStringLiteral("金额：") + v + QStringLiteral("元");
        w.message = QStringLiteral("成功删除此项充值记录！\r\n扣除消费卡金额：") + v + QStringLiteral("元");
    }
    return w;
}

} // namespace

// A consumption is undone for the three known types only. A gift return is allowed for any card. A
// refund depends on the kind's recharges flag.
UndoRefusal undoRefusal(const UndoInput& in) {
    switch (in.record) {
    case RecordTable::Consumption:
        switch (in.type) {
        case CardType::Points:
        case CardType::StoredValue:
        case CardType::Count:
            return UndoRefusal::None;
        case CardType::None: // a card of no known type consumed nothing
            break;
        }
        return UndoRefusal::NoUndo;
    case RecordTable::Exchange:
        return UndoRefusal::None;
    case RecordTable::Recharge:
        return cardKind(in.type).recharges ? UndoRefusal::None : UndoRefusal::NoUndo;
    }
    // Reached only for a record value outside the enum.
    return UndoRefusal::NoUndo;
}

// The type is checked first and the record second, so a card with no undo reports NoUndo even when
// its record is gone.
UndoOutcome undoOutcome(const UndoInput& in, const std::optional<UndoRecord>& record) {
    UndoOutcome o;
    o.refusal = undoRefusal(in);
    if (o.refused())
        return o;
    if (!record) {
        o.refusal = UndoRefusal::RecordGone;
        return o;
    }
    switch (in.record) {
    case RecordTable::Consumption:
        switch (in.type) {
        case CardType::Points:
            o.writes = undoPoints(in, *record);
            break;
        case CardType::StoredValue:
            o.writes = undoStoredValue(in, *record);
            break;
        case CardType::Count:
        // None never gets here, because undoRefusal refuses it; it shares the Count branch only to
        // cover the enum.
        case CardType::None: // refused above
            o.writes = undoCount(in, *record);
            break;
        }
        break;
    case RecordTable::Exchange:
        o.writes = undoExchange(in, *record);
        break;
    case RecordTable::Recharge:
        o.writes = undoRecharge(in, *record);
        break;
    }
    return o;
}

// ---- exchange, recharge ----

namespace {

// What an exchange's log text starts with on a card of the type.
QString exchangeLogStart(CardType type) {
    // Returns an empty text for the types that exchangeOutcome stops before logging.
    switch (type) {
    case CardType::Points:
        return QStringLiteral("积分卡兑换：");
    case CardType::StoredValue:
        return QStringLiteral("消费卡兑换：");
    case CardType::Count: // exchanges no gifts
    case CardType::None:
        break;
    }
    return QString();
}

} // namespace

// Checks lost, then the card kind, then expiry, points and input. A kind that exchanges no gifts
// returns unrefused with no takePoints.
ExchangeOutcome exchangeOutcome(const CardRow& row, const ExchangeInput& in) {
    ExchangeOutcome o;
    if (row.lost) {
        o.refusal = CardRefusal::Lost;
        return o;
    }
    // The menu lets no count card in.
    if (!cardKind(in.type).exchangesGifts)
        return o;
    // A card that is short of points and expired is refused as expired. For example, 100 points
    // with "150" typed gives ShortOfPoints only on a card that has not expired.
    const double spent = typedNumber(in.spentText);
    if (expired(row, in.now))
        o.refusal = CardRefusal::Expired;
    else if (lessThan(row.points, spent))
        o.refusal = CardRefusal::ShortOfPoints;
    else if (!isPositive(spent)) // nothing, zero, a negative number or no number
        o.refusal = CardRefusal::NoInput;
    if (o.refused())
        return o;
    o.takePoints = spent;
    // The log shows the points as typed and the gifts as the box lists them.
    o.logText = exchangeLogStart(in.type) + in.giftText + QStringLiteral(" 卡号：") + in.cardNumber +
                QStringLiteral(" 兑换积分：") + in.spentText + QStringLiteral("分");
    return o;
}

namespace {

// The card keeps whole uses and money in cents; the record keeps what the
// card actually received, so that its refund takes exactly that back.
double rechargedValue(double before, double value, bool count) {
    // Rounds the new total, not the addition: count cards to whole uses, money to cents. For
    // example, 3 uses plus 2.4 gives 5.
    return roundHalfUp(before + value, count ? 0 : 2);
}
double rechargedAmount(double before, double value, bool count) {
    const double after = rechargedValue(before, value, count);
    // The added amount is the rounded total minus the old value. Money is rounded to cents again
    // to drop the residue of the double subtraction. For example, 10.10 plus 0.333 gives a total
    // of 10.43 and an added amount of 0.33. On a count card, 3 plus 0.4 rounds back to 3, so 0 is
    // added.
    return count ? after - before : roundHalfUp(after - before, 2);
}

// The typed text, unless the card's rounding changed the value: every text
// then states what the card actually received.
QString addedText(const QString& typed, double added) {
    // For example, "2.4" on a count card that received 2 becomes "2"; a typed "2" is kept as
    // typed.
    return parseNumber(typed) == added ? typed : numberText(added);
}

} // namespace

// Neither lost nor expiry is checked; the row supplies only the value before the recharge.
RechargeOutcome rechargeOutcome(const CardRow& row, const RechargeInput& in) {
    RechargeOutcome o;
    const CardKind& kind = cardKind(in.type);
    // A kind that is not recharged leaves newValue empty, which storeRecharge reads as "no member
    // column to write".
    if (!kind.recharges)
        return o;
    const bool count = kind.holdsUses;
    o.countCard = count;
    const double value = count ? typedNumber(in.valueText) : typedMoney(in.valueText);
    const double before = count ? row.count : row.balance;
    // With 3 uses and "0.4" typed, the amount added is 0, so this refuses as NoInput although the
    // typed value was positive.
    const double added = rechargedAmount(before, value, count);
    // Nothing, zero, a negative number, no number or a value that the
    // rounding makes nothing recharges nothing.
    if (!isPositive(value) || !isPositive(added)) {
        o.refusal = CardRefusal::NoInput;
        return o;
    }
    // Computed with the same arguments as the added amount, so newValue equals the old value plus
    // added after rounding.
    o.newValue = rechargedValue(before, value, count);
    o.added = added;
    o.shownText = addedText(in.valueText, added);
    o.logText = count ? QStringLiteral("次数卡充值：充值卡号：") + in.cardNumber +
                            QStringLiteral(" 充值次数：") + o.shownText + QStringLiteral("次")
                      : QStringLiteral("消费卡充值：充值卡号：") + in.cardNumber +
                            QStringLiteral(" 充值金额：") + o.shownText + QStringLiteral("元");
    return o;
}
