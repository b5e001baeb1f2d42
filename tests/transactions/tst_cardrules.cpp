// The card rules from the member's values and the typed input: which
// refusal comes first, and what a consumption writes.
#include "transactions/cardrules.h"

#include <QTest>

namespace {

const QDateTime kNow(QDate(2024, 5, 10), QTime(12, 0));

// 40 points, 7 uses, 100.25 on the card, valid until the end of the year.
CardRow row() {
    CardRow r;
    r.points = 40;
    r.count = 7;
    r.balance = 100.25;
    r.expiry = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
    return r;
}

ConsumeInput input(CardType type, const QString& amount, const QString& bonus = {}, bool earns = false) {
    ConsumeInput in;
    in.type = type;
    in.cardNumber = QStringLiteral("C1");
    in.amountText = amount;
    in.bonusText = bonus;
    in.rateText = QStringLiteral("10");
    in.earnsPoints = earns;
    in.now = kNow;
    return in;
}

QString optText(const char* name, const std::optional<double>& v) {
    return v ? QStringLiteral(" %1=%2").arg(QString::fromUtf8(name)).arg(*v) : QString();
}

// The writes as one line: the changes on the row, then the record's numbers.
QString writesText(const ConsumeWrites& w) {
    QString s = optText("+积分", w.addPoints) + optText("-次数", w.takeUses) +
                optText("-存储金额", w.takeMoney) + optText("消费金额", w.amount) +
                optText("消费次数", w.uses);
    s += QStringLiteral(" 入账=%1/%2").arg(w.creditedPoints).arg(w.creditedBonus);
    if (w.writeBonusText)
        s += QStringLiteral(" 赠送积分");
    return s.trimmed();
}

enum class Change { None, Lost, Expired, NoExpiry, Poor };

CardRow changed(Change c) {
    CardRow r = row();
    switch (c) {
    case Change::None:
        break;
    case Change::Lost:
        r.lost = true;
        break;
    case Change::Expired:
        r.expiry = kNow.addSecs(-1);
        break;
    case Change::NoExpiry: // the row as stored: its expiry is not checked
        r.expiry = std::nullopt;
        break;
    case Change::Poor:
        r.count = 1;
        r.balance = 5;
        break;
    }
    return r;
}

} // namespace

Q_DECLARE_METATYPE(CardType)
Q_DECLARE_METATYPE(CardRefusal)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ConsumeInput)

class TestCardRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void consumeRefusal_data() {
        QTest::addColumn<CardType>("type");
        QTest::addColumn<Change>("row");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<CardRefusal>("refusal");

        // Lost comes before everything, even an empty input.
        QTest::newRow("points lost") << CardType::Points << Change::Lost << "" << CardRefusal::Lost;
        QTest::newRow("count lost") << CardType::Count << Change::Lost << "99" << CardRefusal::Lost;
        QTest::newRow("stored value lost")
            << CardType::StoredValue << Change::Lost << "999" << CardRefusal::Lost;
        QTest::newRow("no type lost") << CardType::None << Change::Lost << "1" << CardRefusal::Lost;
        QTest::newRow("no type") << CardType::None << Change::None << "1" << CardRefusal::None;

        QTest::newRow("points expired before no input")
            << CardType::Points << Change::Expired << "" << CardRefusal::Expired;
        QTest::newRow("points empty") << CardType::Points << Change::None << "" << CardRefusal::NoInput;
        QTest::newRow("points zero") << CardType::Points << Change::None << "0" << CardRefusal::NoInput;
        QTest::newRow("points rounds to zero")
            << CardType::Points << Change::None << "0.004" << CardRefusal::NoInput;
        QTest::newRow("points negative") << CardType::Points << Change::None << "-5" << CardRefusal::NoInput;
        QTest::newRow("points stored row, expired not checked")
            << CardType::Points << Change::NoExpiry << "5" << CardRefusal::None;

        // Short of uses is told before an expiry.
        QTest::newRow("count short and expired")
            << CardType::Count << Change::Expired << "8" << CardRefusal::ShortOfUses;
        QTest::newRow("count all uses left") << CardType::Count << Change::None << "7" << CardRefusal::None;
        QTest::newRow("count short on stored row")
            << CardType::Count << Change::Poor << "2" << CardRefusal::ShortOfUses;
        QTest::newRow("count expired") << CardType::Count << Change::Expired << "3" << CardRefusal::Expired;
        QTest::newRow("count zero") << CardType::Count << Change::None << "0" << CardRefusal::NoInput;
        QTest::newRow("count stored row, no expiry")
            << CardType::Count << Change::NoExpiry << "3" << CardRefusal::None;

        QTest::newRow("stored value short and expired")
            << CardType::StoredValue << Change::Expired << "100.26" << CardRefusal::ShortOfMoney;
        // Rounded to cents first: 100.254 is 100.25, all that is left.
        QTest::newRow("stored value whole balance")
            << CardType::StoredValue << Change::None << "100.254" << CardRefusal::None;
        QTest::newRow("stored value short on stored row")
            << CardType::StoredValue << Change::Poor << "6" << CardRefusal::ShortOfMoney;
        QTest::newRow("stored value expired")
            << CardType::StoredValue << Change::Expired << "10" << CardRefusal::Expired;
        QTest::newRow("stored value empty")
            << CardType::StoredValue << Change::None << "" << CardRefusal::NoInput;
    }

    void consumeRefusal() {
        QFETCH(CardType, type);
        QFETCH(Change, row);
        QFETCH(QString, amount);
        QFETCH(CardRefusal, refusal);
        const ConsumeOutcome o = consumeOutcome(changed(row), input(type, amount));
        QCOMPARE(o.refusal, refusal);
        if (o.refused())
            QCOMPARE(o.writes, ConsumeWrites());
    }

    void consumeWrites_data() {
        QTest::addColumn<ConsumeInput>("input");
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QString>("logText");

        // Rate 10: 25 earns 3 points (2.5 rounds half up).
        QTest::newRow("points") << input(CardType::Points, "25") << "+积分=3 消费金额=25 入账=3/0"
                                << "积分卡消费：卡号：C1增加积分：3分";
        QTest::newRow("points with bonus")
            << input(CardType::Points, "25", "5") << "+积分=8 消费金额=25 入账=3/5 赠送积分"
            << "积分卡消费：卡号：C1增加积分：8分";
        QTest::newRow("count, typed text in the log")
            << input(CardType::Count, "2.0") << "-次数=2 消费次数=2 入账=0/0"
            << "次数卡消费： 卡号：C1 消费次数：2.0次";
        // Not ticked: no points, but the bonus text is kept on the record.
        QTest::newRow("stored value, no points") << input(CardType::StoredValue, "30.456", "5")
                                                 << "-存储金额=30.46 消费金额=30.46 入账=0/0 赠送积分"
                                                 << "消费卡消费：卡号：C1 消费金额：30.456元";
        QTest::newRow("stored value with points") << input(CardType::StoredValue, "30", "5", true)
                                                  << "+积分=8 -存储金额=30 消费金额=30 入账=3/5 赠送积分"
                                                  << "消费卡消费：卡号：C1消费金额：30元 积分：8分";
    }

    void consumeWrites() {
        QFETCH(ConsumeInput, input);
        QFETCH(QString, writes);
        QFETCH(QString, logText);
        const ConsumeOutcome o = consumeOutcome(row(), input);
        QCOMPARE(o.refusal, CardRefusal::None);
        QCOMPARE(writesText(o.writes), writes);
        QCOMPARE(o.writes.logText, logText);
    }
};

QTEST_GUILESS_MAIN(TestCardRules)
#include "tst_cardrules.moc"
