// The card vocabulary: the card-type texts (what the card-type lists offer,
// which stored texts read back as a card type), what each type's row says
// the card is, and the consumption texts the rows hold.
#include "services/cardtype.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(CardType)
Q_DECLARE_METATYPE(PointsEarning)

namespace {

// The placeholders a text uses, ascending.
QList<int> placeholders(QStringView text) {
    QList<int> found;
    static const QRegularExpression placeholder(QStringLiteral("%(\\d)"));
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text.toString()))
        if (!found.contains(m.captured(1).toInt()))
            found << m.captured(1).toInt();
    std::sort(found.begin(), found.end());
    return found;
}

// The values the consumption dialog fills in: the amount typed, the points
// earned, the bonus typed, the points credited.
QString filled(QStringView text) {
    return fillCardText(
        text, {QStringLiteral("12.5"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("8")});
}

} // namespace

class TestCardType : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storedTextsReadBackAsTheirType() {
        QCOMPARE(cardTypeTexts(),
                 (QStringList{QStringLiteral("积分卡"), QStringLiteral("消费卡"), QStringLiteral("次数卡")}));
        for (CardType type : {CardType::Points, CardType::StoredValue, CardType::Count})
            QCOMPARE(cardTypeFromText(cardTypeText(type)), type);
        QCOMPARE(cardTypeText(CardType::None), QString());
        // Only the exact text is a type.
        for (const QString& other :
             {QString(), QStringLiteral("积分卡 "), QStringLiteral("积分"), QStringLiteral("储值卡")})
            QCOMPARE(cardTypeFromText(other), CardType::None);
    }

    // Each type as the dialogs, the sidebar and the stores treat it: a text
    // of no known type (None) behaves as no type was named.
    void rowsSayWhatTheCardIs_data() {
        QTest::addColumn<CardType>("type");
        QTest::addColumn<bool>("holdsMoney");      // the panel shows a balance; the add stores one
        QTest::addColumn<bool>("holdsUses");       // uses shown, listed and totalled; the add stores them
        QTest::addColumn<PointsEarning>("earns");  // the consumption credits points
        QTest::addColumn<bool>("exchanges");       // an exchange or its notice takes the points
        QTest::addColumn<bool>("recharges");       // a recharge, its refund and its notice
        QTest::addColumn<bool>("asksPassword");    // the consumption and the exchange check it
        QTest::addColumn<bool>("returnable");      // 退卡 takes it back
        QTest::addColumn<QList<bool>>("addNeeds"); // id number, password, balance, uses
        QTest::addColumn<QString>("noExchange");   // the sidebar's refusal
        QTest::addColumn<QString>("noRecharge");
        QTest::addColumn<QList<bool>>("notices"); // consumption, exchange, recharge

        QTest::newRow("none") << CardType::None << false << false << PointsEarning::Never << false << false
                              << false << true << QList<bool>{false, false, false, false} << QString()
                              << QString() << QList<bool>{false, false, false};
        QTest::newRow("points") << CardType::Points << false << false << PointsEarning::Always << true
                                << false << false << true << QList<bool>{false, false, false, false}
                                << QString() << QStringLiteral("积分卡不需要充值！")
                                << QList<bool>{true, true, false};
        QTest::newRow("stored value") << CardType::StoredValue << true << false << PointsEarning::WhenChosen
                                      << true << true << true << false << QList<bool>{true, true, true, false}
                                      << QString() << QString() << QList<bool>{true, true, true};
        QTest::newRow("count") << CardType::Count << false << true << PointsEarning::Never << false << true
                               << false << false << QList<bool>{false, false, false, true}
                               << QStringLiteral("次数卡不参与礼品兑换！") << QString()
                               << QList<bool>{true, false, true};
    }

    void rowsSayWhatTheCardIs() {
        QFETCH(CardType, type);
        const CardKind& kind = cardKind(type);
        QCOMPARE(kind.type, type);
        QCOMPARE(cardKindOf(cardTypeText(type)).type, type);
        QTEST(kind.holdsMoney, "holdsMoney");
        QTEST(kind.holdsUses, "holdsUses");
        QTEST(kind.earnsPoints, "earns");
        QTEST(kind.exchangesGifts, "exchanges");
        QTEST(kind.recharges, "recharges");
        QTEST(kind.asksPassword, "asksPassword");
        QTEST(kind.canBeReturned, "returnable");
        QTEST((QList<bool>{kind.add.idNumber, kind.add.password, kind.add.balance, kind.add.uses}),
              "addNeeds");
        QTEST(kind.noExchange.toString(), "noExchange");
        QTEST(kind.noRecharge.toString(), "noRecharge");
        QTEST((QList<bool>{kind.consumptionNotice != nullptr, kind.exchangeNotice != nullptr,
                           kind.rechargeNotice != nullptr}),
              "notices");

        // What follows of the rest for any row, a new one too.
        QVERIFY(!(kind.holdsMoney && kind.holdsUses));
        QCOMPARE(kind.recharges, kind.holdsMoney || kind.holdsUses);
        QCOMPARE(kind.add.balance, kind.holdsMoney);
        QCOMPARE(kind.add.uses, kind.holdsUses);
        if (kind.asksPassword)
            QVERIFY(kind.add.password);
        if (!kind.noExchange.isEmpty())
            QVERIFY(!kind.exchangesGifts);
        if (!kind.noRecharge.isEmpty())
            QVERIFY(!kind.recharges);
        if (kind.exchangeNotice)
            QVERIFY(kind.exchangesGifts);
        if (kind.rechargeNotice)
            QVERIFY(kind.recharges);
        // The consumption dialog hides the choice that does not apply.
        if (type != CardType::None)
            QCOMPARE(kind.consume.hidesPointsChoice, kind.earnsPoints != PointsEarning::WhenChosen);
    }

    // The question and the message of a consumption, filled in as the
    // dialog fills them (amount 12.5, earned 3, bonus 5, credited 8).
    void consumptionTextsFillIn_data() {
        QTest::addColumn<CardType>("type");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("questionIcon");
        QTest::addColumn<QStringList>("success"); // plain, with the bonus, with the points chosen
        QTest::addColumn<QStringList>("titles");  // question, message
        QTest::addColumn<QStringList>("shortOfBalance");

        QTest::newRow("points") << CardType::Points << "确定消费金额为：12.5元" << int(MsgIcon::Question)
                                << QStringList{"成功增加积分： 3分!\r\n积分卡消费成功！",
                                               "成功增加积分： 3\r\n赠送积分：5分!\r\n积分卡消费成功！", ""}
                                << QStringList{"会员消费", "会员消费"} << QStringList{"", ""};
        QTest::newRow("stored value")
            << CardType::StoredValue << "确定消费金额为：12.5元" << int(MsgIcon::None)
            << QStringList{"成功扣除：12.5元!\r\n消费成功！", "",
                           "成功扣除：12.5元!\r\n积分增加：8分!\r\n消费卡消费成功！"}
            << QStringList{"会员消费", "消费卡卡消费"}
            << QStringList{"该消费卡余额不足，请核对充值!", "消费卡消费失败！"};
        QTest::newRow("count") << CardType::Count << "确定消费次数为：12.5次" << int(MsgIcon::Question)
                               << QStringList{"成功扣除：12.5次!\r\n消费次卡消费成功！", "", ""}
                               << QStringList{"次数卡消费提示", "次数卡消费"}
                               << QStringList{"次数不足，请核对充值！", "次数卡消费失败！"};
        // A card of no known type consumes nothing and says nothing.
        QTest::newRow("none") << CardType::None << "" << int(MsgIcon::None) << QStringList{"", "", ""}
                              << QStringList{"", ""} << QStringList{"", ""};
    }

    void consumptionTextsFillIn() {
        QFETCH(CardType, type);
        const ConsumeLayout& c = cardKind(type).consume;
        QCOMPARE(placeholders(c.question), c.question.isEmpty() ? QList<int>{} : QList<int>{1});
        for (QStringView text : {c.success, c.successWithBonus, c.successWithPoints})
            for (int n : placeholders(text))
                QVERIFY2(n >= 1 && n <= 4, qPrintable(text.toString()));
        QTEST(filled(c.question), "question");
        QTEST(int(c.questionIcon), "questionIcon");
        QTEST((QStringList{filled(c.success), filled(c.successWithBonus), filled(c.successWithPoints)}),
              "success");
        QTEST((QStringList{c.questionTitle.toString(), c.successTitle.toString()}), "titles");
        QTEST((QStringList{c.shortOfBalance.text.toString(), c.shortOfBalance.title.toString()}),
              "shortOfBalance");
    }

    void filledValuesAreNeverPlaceholders() {
        QCOMPARE(fillCardText(kPointsQuestion, {QStringLiteral("8")}), QStringLiteral("\r\n积分为：8分"));
        // A typed value holding a placeholder stays as typed; a placeholder
        // without its value, and a lone % at the end, stay too.
        QCOMPARE(fillCardText(u"%1 and %2", {QStringLiteral("%2"), QStringLiteral("x")}),
                 QStringLiteral("%2 and x"));
        QCOMPARE(fillCardText(u"%1%3 100%", {QStringLiteral("a")}), QStringLiteral("a%3 100%"));
    }
};

QTEST_GUILESS_MAIN(TestCardType)
#include "tst_cardtype.moc"
