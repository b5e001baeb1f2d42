// What each undo writes and says, from the member as loaded and the record
// as stored; the dialogs' tests cover how a plan is carried out.
#include "transactions/undoplans.h"

#include <QTest>

namespace {

using PlanFn = UndoPlan (*)(const MemberSnapshot&, const StoredRecord&);

// Builds a found member of the given card type with fixed stored values: card C1, 40 points, a
// balance of 100.25 and a count of 7.
MemberSnapshot member(CardType type) {
    MemberSnapshot m;
    m.found = true;
    m.type = type;
    m.cardNumber = QStringLiteral("C1");
    m.points = 40;
    m.balance = 100.25;
    m.count = 7;
    return m;
}

// The member's columns once the plan's changes are added to the stored
// values (those of member() above).
QString columnsText(const UndoPlan& p) {
    // The card type passed here does not matter, since only points, count and balance are read as
    // the base.
    const MemberSnapshot stored = member(CardType::None);
    QStringList parts;
    // Parts come out in memberChanges' own order, so an expected string such as "存储金额=130.75
    // 积分=32" also fixes which change comes first.
    for (const auto& [column, change] : p.memberChanges) {
        // Any column other than 积分 or 次数 is summed against the balance.
        const double base = column == QStringLiteral("积分")   ? stored.points
                            : column == QStringLiteral("次数") ? stored.count
                                                               : stored.balance;
        // Format 'g' with ten significant digits drops trailing zeros, so 100.25 + 30.5 prints as
        // 130.75 and 40 - 8 prints as 32.
        parts << column + QLatin1Char('=') + QString::number(base + change, 'g', 10);
    }
    // A plan with no member changes gives an empty string.
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Registering the function pointer and the enum lets QTest::addColumn and QFETCH carry them as row
// data.
Q_DECLARE_METATYPE(PlanFn)
Q_DECLARE_METATYPE(CardType)

class TestUndoPlans : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the plan to run, the member's card type, the stored record's fields, and then
    // the expected columns, log text, message and title.
    void planStatesWhatTheRecordTakesBack_data() {
        QTest::addColumn<PlanFn>("plan");
        QTest::addColumn<CardType>("type");
        QTest::addColumn<QVariantHash>("record");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("logText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");

        // Only the 3 credited points are taken back: 40 - 3 = 37.
        QTest::newRow("points, no bonus text")
            << PlanFn(&undoPointsConsumption) << CardType::Points
            << QVariantHash{{"入账积分", 3}, {"入账赠送积分", 0}} << "积分=37"
            << "删除积分卡消费记录：删除卡号：C1消费记录 积分减少：3分"
            << "积分卡成功扣除积分：3分"
            << "会员消费";
        // The bonus is taken back as well, 3 + 5 = 8, so 40 - 8 = 32, and the message lists each
        // part.
        QTest::newRow("points with bonus")
            << PlanFn(&undoPointsConsumption) << CardType::Points
            << QVariantHash{{"入账积分", 3}, {"入账赠送积分", 5}, {"赠送积分", "5"}} << "积分=32"
            << "删除积分卡消费记录：删除卡号：C1消费记录 积分减少：8分"
            << "成功扣除积分：3分\r\n扣除赠送积分：5分\r\n共计扣除积分：8分\r\n积分卡扣除积分成功！"
            << "积分卡退货成功";
        // With no points credited, only the balance changes (100.25 + 30.5 = 130.75), and the log
        // has no points part.
        QTest::newRow("stored value, no points credited")
            << PlanFn(&undoStoredValueConsumption) << CardType::StoredValue
            << QVariantHash{{"消费金额", 30.5}, {"入账积分", 0}, {"入账赠送积分", 0}} << "存储金额=130.75"
            << "删除消费卡消费记录：删除卡号：C1消费记录 金额增加：30.5元"
            << "消费卡金额增加：30.5元\r\n消费卡退货成功"
            << "会员消费";
        QTest::newRow("stored value, points credited")
            << PlanFn(&undoStoredValueConsumption) << CardType::StoredValue
            << QVariantHash{{"消费金额", 30.5}, {"入账积分", 8}, {"入账赠送积分", 0}}
            << "存储金额=130.75 积分=32"
            << "删除消费卡消费记录：删除卡号：C1消费记录 金额增加：30.5元 积分减少：8分"
            << "消费卡金额增加30.5元\r\n扣除积分：8分"
            << "会员消费";
        // Both credited and bonus points go: 40 - 8 - 2 = 30, with the bonus named apart in the
        // log.
        QTest::newRow("stored value, points and bonus")
            << PlanFn(&undoStoredValueConsumption) << CardType::StoredValue
            << QVariantHash{{"消费金额", 30.5}, {"入账积分", 8}, {"入账赠送积分", 2}, {"赠送积分", "2"}}
            << "存储金额=130.75 积分=30"
            << "删除消费卡消费记录：删除卡号：C1消费记录 金额增加：30.5元 积分减少：8分 扣除赠送积分：2分"
            << "消费卡金额增加：30.5元\r\n扣除积分：8分\r\n扣除赠送积分：2分\r\n消费卡退货成功！"
            << "消费卡退货成功";
        // The used count comes back: 7 + 3 = 10.
        QTest::newRow("count") << PlanFn(&undoCountConsumption) << CardType::Count
                               << QVariantHash{{"消费次数", 3}} << "次数=10"
                               << "删除次数卡消费记录：删除卡号：C1消费记录 次数增加：3次"
                               << "次数卡增加次数：3次\r\n次数卡退货成功！"
                               << "会员消费";
        // Returning a gift gives back the points it cost: 40 + 25 = 65.
        QTest::newRow("gift return") << PlanFn(&undoExchange) << CardType::Points
                                     << QVariantHash{{"兑换积分", 25}} << "积分=65"
                                     << "删除兑换记录：卡号：C1 增加积分：25分"
                                     << "退货成功！\r\n该卡成功增加积分：25分"
                                     << "会员兑换";
        // The recharged count is taken back past zero: 7 - 10 = -3.
        QTest::newRow("count recharge refund")
            << PlanFn(&undoRecharge) << CardType::Count << QVariantHash{{"充值次数", 10}} << "次数=-3"
            << "删除充值记录：扣除次数卡：C1次数：10次"
            << "成功删除此项充值记录！\r\n扣除会员次卡次数：10次"
            << "会员充值";
        // The balance may go below zero.
        QTest::newRow("money recharge refund") << PlanFn(&undoRecharge) << CardType::StoredValue
                                               << QVariantHash{{"充值金额", 120.5}} << "存储金额=-20.25"
                                               << "删除充值记录：扣除消费卡卡：C1金额：120.5元"
                                               << "成功删除此项充值记录！\r\n扣除消费卡金额：120.5元"
                                               << "会员充值";
    }
    // Runs the row's plan on a member of the row's type and on the record built from its fields,
    // then compares each output with the column of the same name.
    void planStatesWhatTheRecordTakesBack() {
        QFETCH(PlanFn, plan);
        QFETCH(CardType, type);
        QFETCH(QVariantHash, record);
        const UndoPlan p = plan(member(type), StoredRecord(record));
        QTEST(columnsText(p), "columns");
        QTEST(p.logText, "logText");
        QTEST(p.message, "message");
        QTEST(p.title, "title");
    }
};

// QTEST_GUILESS_MAIN runs the tests under a core application with no widgets.
QTEST_GUILESS_MAIN(TestUndoPlans)
#include "tst_undoplans.moc"
