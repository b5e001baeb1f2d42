/*
 * Builds the UndoPlan of each record kind from the stored record: the signed changes to add to the
 * member row, the log line, and the message and title shown after commit. Each plan reverses what
 * its transaction wrote. Consumption gives back money or uses and takes back credited points,
 * exchange adds the spent points back, and recharge subtracts what was added. The card number in
 * the texts comes from the member snapshot, and every amount comes from the record.
 */
#include "transactions/undoplans.h"

#include "platform/numbertext.h"

namespace {
const QString kConsumeTitle = QStringLiteral("会员消费");
} // namespace

// The undo of a consumption takes back what its confirm put on the card: the
// amount or uses, and the points it credited (入账积分, 入账赠送积分), which
// the record keeps because the rate and the "是否积分" tick of that day are
// not kept anywhere else.
UndoPlan undoPointsConsumption(const MemberSnapshot& m, const StoredRecord& r) {
    const double earned = r.number(QStringLiteral("入账积分"));
    const double bonus = r.number(QStringLiteral("入账赠送积分"));
    const QString total = numberText(earned + bonus);
    UndoPlan p;
    // The change is negative and storedPlus adds it, so 30 credited points taken from a stored 120
    // leave 90.
    p.memberChanges = {{QStringLiteral("积分"), -(earned + bonus)}};
    const QString log = QStringLiteral("删除积分卡消费记录：删除卡号：") + m.cardNumber +
                        QStringLiteral("消费记录 积分减少：") + total + QStringLiteral("分");
    p.logText = log;
    // A non-empty 赠送积分 text selects the detailed message and title, and the credited bonus is
    // subtracted either way.
    if (!r.text(QStringLiteral("赠送积分")).isEmpty()) {
        p.message = QStringLiteral("成功扣除积分：") + numberText(earned) +
                    QStringLiteral("分\r\n扣除赠送积分：") + numberText(bonus) +
                    QStringLiteral("分\r\n共计扣除积分：") + total +
                    QStringLiteral("分\r\n积分卡扣除积分成功！");
        p.title = QStringLiteral("积分卡退货成功");
    } else {
        p.message = QStringLiteral("积分卡成功扣除积分：") + total + QStringLiteral("分");
        p.title = kConsumeTitle;
    }
    return p;
}

UndoPlan undoStoredValueConsumption(const MemberSnapshot& m, const StoredRecord& r) {
    const double amount = r.number(QStringLiteral("消费金额"));
    const double earned = r.number(QStringLiteral("入账积分"));
    const double bonus = r.number(QStringLiteral("入账赠送积分"));
    const QString v = numberText(amount);
    const QString start = QStringLiteral("删除消费卡消费记录：删除卡号：") + m.cardNumber +
                          QStringLiteral("消费记录 金额增加：") + v + QStringLiteral("元");
    UndoPlan p;
    p.memberChanges = {{QStringLiteral("存储金额"), amount}};
    p.title = kConsumeTitle;
    // The points stay untouched only when both credited columns are exactly 0.
    if (earned == 0 && bonus == 0) {
        // No points were credited (not ticked): the points stay as they are.
        p.logText = start;
        p.message = QStringLiteral("消费卡金额增加：") + v + QStringLiteral("元\r\n消费卡退货成功");
        return p;
    }
    // With amount 25, earned 3 and bonus 2, the balance gains 25 and the points lose 5.
    p.memberChanges.append({QStringLiteral("积分"), -(earned + bonus)});
    if (!r.text(QStringLiteral("赠送积分")).isEmpty()) {
        p.logText = start + QStringLiteral(" 积分减少：") + numberText(earned) +
                    QStringLiteral("分 扣除赠送积分：") + numberText(bonus) + QStringLiteral("分");
        p.message = QStringLiteral("消费卡金额增加：") + v + QStringLiteral("元\r\n扣除积分：") +
                    numberText(earned) + QStringLiteral("分\r\n扣除赠送积分：") + numberText(bonus) +
                    QStringLiteral("分\r\n消费卡退货成功！");
        p.title = QStringLiteral("消费卡退货成功");
    } else {
        const QString points = numberText(earned + bonus);
        p.logText = start + QStringLiteral(" 积分减少：") + points + QStringLiteral("分");
        p.message = QStringLiteral("消费卡金额增加") + v + QStringLiteral("元\r\n扣除积分：") + points +
                    QStringLiteral("分");
    }
    return p;
}

UndoPlan undoCountConsumption(const MemberSnapshot& m, const StoredRecord& r) {
    const double uses = r.number(QStringLiteral("消费次数"));
    const QString v = numberText(uses);
    UndoPlan p;
    // This plan changes 次数 alone and leaves points as they are.
    p.memberChanges = {{QStringLiteral("次数"), uses}};
    p.logText = QStringLiteral("删除次数卡消费记录：删除卡号：") + m.cardNumber +
                QStringLiteral("消费记录 次数增加：") + v + QStringLiteral("次");
    p.message = QStringLiteral("次数卡增加次数：") + v + QStringLiteral("次\r\n次数卡退货成功！");
    p.title = kConsumeTitle;
    return p;
}

UndoPlan undoExchange(const MemberSnapshot& member, const StoredRecord& r) {
    const double points = r.number(QStringLiteral("兑换积分"));
    const QString shown = numberText(points);
    UndoPlan p;
    // The spent points are positive here, so they go back onto the card.
    p.memberChanges = {{QStringLiteral("积分"), points}};
    p.logText = QStringLiteral("删除兑换记录：卡号：") + member.cardNumber + QStringLiteral(" 增加积分：") +
                shown + QStringLiteral("分");
    p.message = QStringLiteral("退货成功！\r\n该卡成功增加积分：") + shown + QStringLiteral("分");
    p.title = QStringLiteral("会员兑换");
    return p;
}

UndoPlan undoRecharge(const MemberSnapshot& member, const StoredRecord& r) {
    UndoPlan p;
    p.title = QStringLiteral("会员充值");
    // The card type comes from the snapshot, not the record. A count card takes back 充值次数, and any
    // other type takes back 充值金额.
    if (member.type == CardType::Count) {
        const double uses = r.number(QStringLiteral("充值次数"));
        const QString v = numberText(uses);
        p.memberChanges = {{QStringLiteral("次数"), -uses}};
        p.logText = QStringLiteral("删除充值记录：扣除次数卡：") + member.cardNumber +
                    QStringLiteral("次数：") + v + QStringLiteral("次");
        p.message = QStringLiteral("成功删除此项充值记录！\r\n扣除会员次卡次数：") + v + QStringLiteral("次");
    } else {
        const double amount = r.number(QStringLiteral("充值金额"));
        const QString v = numberText(amount);
        // The balance may fall below 0; the refund is taken back all the same.
        p.memberChanges = {{QStringLiteral("存储金额"), -amount}};
        p.logText = QStringLiteral("删除充值记录：扣除消费卡卡：") + member.cardNumber +
                    QStringLiteral("金额：") + v + QStringLiteral("元");
        p.message = QStringLiteral("成功删除此项充值记录！\r\n扣除消费卡金额：") + v + QStringLiteral("元");
    }
    return p;
}
