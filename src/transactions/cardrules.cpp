#include "transactions/cardrules.h"

#include "platform/numbertext.h"
#include "transactions/transactionmath.h"

namespace {

// An empty, zero or negative input is refused alike.
bool isPositive(double value) {
    return value > 0;
}

bool expired(const CardRow& row, const QDateTime& now) {
    return row.expiry && now > *row.expiry;
}

ConsumeOutcome refused(CardRefusal refusal) {
    ConsumeOutcome o;
    o.refusal = refusal;
    return o;
}

ConsumeOutcome consumePoints(const CardRow& row, const ConsumeInput& in) {
    if (expired(row, in.now))
        return refused(CardRefusal::Expired);
    const double amount = typedMoney(in.amountText);
    if (!isPositive(amount))
        return refused(CardRefusal::NoInput);
    const double bonus = typedNumber(in.bonusText);
    const double earned = earnedPoints(amount, in.rateText);
    const double added = earned + bonus;
    ConsumeOutcome o;
    ConsumeWrites& w = o.writes;
    w.addPoints = added;
    w.amount = amount;
    w.writeBonusText = !in.bonusText.isEmpty();
    w.creditedPoints = earned;
    w.creditedBonus = bonus;
    w.logText = QStringLiteral("积分卡消费：卡号：") + in.cardNumber + QStringLiteral("增加积分：") +
                numberText(added) + QStringLiteral("分");
    return o;
}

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
    w.logText = QStringLiteral("次数卡消费： 卡号：") + in.cardNumber + QStringLiteral(" 消费次数：") +
                in.amountText + QStringLiteral("次");
    return o;
}

ConsumeOutcome consumeStoredValue(const CardRow& row, const ConsumeInput& in) {
    const double amount = typedMoney(in.amountText);
    if (lessThan(row.balance, amount))
        return refused(CardRefusal::ShortOfMoney);
    if (expired(row, in.now))
        return refused(CardRefusal::Expired);
    if (!isPositive(amount))
        return refused(CardRefusal::NoInput);
    const double bonus = typedNumber(in.bonusText);
    const double earned = earnedPoints(amount, in.rateText);
    const double added = earned + bonus;
    ConsumeOutcome o;
    ConsumeWrites& w = o.writes;
    w.takeMoney = amount;
    w.amount = amount;
    w.writeBonusText = !in.bonusText.isEmpty();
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
    return {};
}
