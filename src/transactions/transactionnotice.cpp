/*
 * Builds the SMS notice texts from snapshot values and typed text, and picks each event's notice
 * switch from the card-kind table. Each composer chooses its wording by card type and returns
 * nothing for a type without one. The values after the transaction are computed from the snapshot
 * plus or minus the typed value. The typed text itself appears in the message unchanged.
 */
#include "transactions/transactionnotice.h"

#include "platform/numbertext.h"
#include "transactions/transactionmath.h"

namespace {

QString greeting(const QString& name) {
    return QStringLiteral("尊敬的会员：") + name + QStringLiteral("您好！");
}

} // namespace

const Setting* noticeSwitch(TransactionEvent event, CardType type) {
    const CardKind& kind = cardKind(type);
    switch (event) {
    case TransactionEvent::Consumption:
        return kind.consumptionNotice;
    case TransactionEvent::Exchange:
        return kind.exchangeNotice;
    case TransactionEvent::Recharge:
        return kind.rechargeNotice;
    }
    // Reached only for a value outside the three listed events.
    return nullptr;
}

std::optional<QString> composeConsumeNotice(const ConsumeNoticeFacts& f, const QDate& today,
                                            const QString& tail) {
    const QString day = dateText(today);
    // The caption, not the card type, selects the count text: 10 uses in the snapshot minus 3
    // typed leaves 7.
    if (f.countCaption) {
        const double left = f.points - typedNumber(f.inputText);
        return greeting(f.name) + QStringLiteral("您于：") + day + QStringLiteral("次数卡消费：") +
               f.inputText + QStringLiteral("次，剩余可用次数：") + numberText(left) +
               QStringLiteral("次。") + tail;
    }
    const double amount = typedMoney(f.inputText);
    const double bonus = typedNumber(f.bonusText);
    const double quotient = pointsQuotient(amount, f.pointsRate);
    const double earned = roundHalfUp(quotient, 0);
    // With amount 105 at rate 10 the quotient is 10.5 and earned is 11. With 20 snapshot points
    // and a bonus of 5 the total is 36.
    const double total = earned + f.points + bonus; // the points the card now holds
    switch (f.type) {
    case CardType::Points: {
        // A points card rounds after adding the bonus.
        const double credited = roundHalfUp(quotient + bonus, 0);
        return greeting(f.name) + QStringLiteral("您于") + day + QStringLiteral("积分：") +
               numberText(credited) + QStringLiteral("分，共计积分：") + numberText(total) +
               QStringLiteral("分。") + tail;
    }
    case CardType::StoredValue: {
        // The balance left is rounded to cents, so a balance of 50 and a typed 12.5 leave 37.5.
        const double left = roundHalfUp(f.balance - amount, 2);
        QString text = greeting(f.name) + QStringLiteral("您于") + day + QStringLiteral("消费金额：") +
                       f.inputText + QStringLiteral("元，剩余可用金额：") + numberText(left) +
                       QStringLiteral("元。");
        // The points lines appear only with 是否积分 ticked, showing earned plus bonus and then the
        // new total.
        if (f.earnsPoints)
            text += QStringLiteral("积分：") + numberText(earned + bonus) + QStringLiteral("分。共计积分：") +
                    numberText(total) + QStringLiteral("分。");
        return text + tail;
    }
    case CardType::Count: // without the uses caption there is no count text
    case CardType::None:
        break;
    }
    return std::nullopt;
}

std::optional<QString> composeExchangeNotice(const ExchangeNoticeFacts& f, const QDate& today,
                                             const QString& tail) {
    // Only card kinds that exchange gifts get a text. The spent points are subtracted as typed,
    // not rounded.
    if (!cardKind(f.type).exchangesGifts)
        return std::nullopt;
    const double left = f.points - typedNumber(f.spentText);
    return greeting(f.name) + QStringLiteral("您于") + dateText(today) + QStringLiteral("兑换积分：") +
           f.spentText + QStringLiteral("分，剩余积分：") + numberText(left) + QStringLiteral("分。") + tail;
}

std::optional<QString> composeRechargeNotice(const RechargeNoticeFacts& f, const QDate& today,
                                             const QString& tail) {
    const QString start = greeting(f.name) + QStringLiteral("您于") + dateText(today);
    switch (f.type) {
    case CardType::StoredValue: {
        // Money sums are rounded to cents and counts to whole uses, so a typed 2 on 5 uses left
        // states 7.
        const double now = roundHalfUp(typedMoney(f.inputText) + f.current, 2);
        return start + QStringLiteral("充值金额：") + f.inputText + QStringLiteral("元，剩余可用金额：") +
               numberText(now) + QStringLiteral("元。") + tail;
    }
    case CardType::Count: {
        const double now = roundHalfUp(typedNumber(f.inputText) + f.current, 0);
        return start + QStringLiteral("充值次数：") + f.inputText + QStringLiteral("次，剩余可用次数：") +
               numberText(now) + QStringLiteral("次。") + tail;
    }
    case CardType::Points:
    case CardType::None:
        break;
    }
    return std::nullopt;
}

SmsSuccessMessage noticeSentMessage(TransactionEvent event) {
    switch (event) {
    case TransactionEvent::Consumption:
        return {QStringLiteral("会员消费"), QStringLiteral("会员消费短信已成功发送"), {}};
    case TransactionEvent::Exchange:
        return {QStringLiteral("会员兑换"), QStringLiteral("会员兑换短信已成功发送"), {}};
    case TransactionEvent::Recharge:
        // Recharge, and any value outside the enum, falls through to the recharge message.
        break;
    }
    return {QStringLiteral("会员充值"), QStringLiteral("会员充值短信已成功发送"), {}};
}
