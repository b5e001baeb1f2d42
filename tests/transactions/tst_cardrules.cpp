// The card rules from the member's values and the typed input: which
// refusal comes first, and what a consumption writes.
#include "transactions/cardrules.h"

#include <QTest>

namespace {

// Fixed moment that every input and exchange uses as now, so expiry checks do not depend on the
// clock; row() expires at the end of 2024 and is valid at this moment.
const QDateTime kNow(QDate(2024, 5, 10), QTime(12, 0));

// 40 points, 7 uses, 100.25 on the card, valid until the end of the year.
CardRow row() {
    // Every data row starts from these values, and changed() alters at most one aspect of them, so
    // each refusal can be traced to that one change.
    CardRow r;
    r.points = 40;
    r.count = 7;
    r.balance = 100.25;
    r.expiry = QDateTime(QDate(2024, 12, 31), QTime(0, 0));
    return r;
}

// Every input uses card number C1 and rate 10. With rate 10, the points earned are the amount
// divided by 10 and rounded half up, so 25 gives 2.5 and then 3. A stored-value card earns points
// only when earns is true.
ConsumeInput input(CardType type, const QString& amount, const QString& bonus = {}, bool earns = false) {
    ConsumeInput in;
    in.type = type;
    in.cardNumber = QStringLiteral("C1");
    in.amountText = amount;
    in.bonusText = bonus;
    in.pointsRate = 10;
    in.earnsPoints = earns;
    in.now = kNow;
    return in;
}

// Returns an empty string for an unset optional, so writesText names only the changes that are
// present. Each part starts with a space that writesText trims off at the end.
QString optText(const char* name, const std::optional<double>& v) {
    return v ? QStringLiteral(" %1=%2").arg(QString::fromUtf8(name)).arg(*v) : QString();
}

// The writes as one line: the changes on the row, then the record's numbers.
QString writesText(const ConsumeWrites& w) {
    // The order is fixed: points added, uses taken, money taken, then the record's amount and
    // uses. For example, the "points" row reads "+积分=3 消费金额=25", and unset parts are left out.
    QString s = optText("+积分", w.addPoints) + optText("-次数", w.takeUses) +
                optText("-存储金额", w.takeMoney) + optText("消费金额", w.amount) +
                optText("消费次数", w.uses);
    // The credited points and credited bonus are plain numbers, not optionals, so they always
    // appear, even as 0/0.
    s += QStringLiteral(" 入账=%1/%2").arg(w.creditedPoints).arg(w.creditedBonus);
    // The marker appears only where the record keeps the typed bonus text.
    if (w.writeBonusText)
        s += QStringLiteral(" 赠送积分");
    return s.trimmed();
}

// Each value names one alteration of row(); None keeps the row as it is.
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
        // One second before kNow, the smallest step that makes the card expired at that moment.
        r.expiry = kNow.addSecs(-1);
        break;
    case Change::NoExpiry: // the row as stored: its expiry is not checked
        r.expiry = std::nullopt;
        break;
    // One use and 5 on the card, so asking for 2 uses or 6 in money is short, where row() would
    // have enough.
    case Change::Poor:
        r.count = 1;
        r.balance = 5;
        break;
    }
    return r;
}

} // namespace

// The data columns and QFETCH need these types known to the meta-type system; Change is local to
// this file and still has to be declared.
Q_DECLARE_METATYPE(CardType)
Q_DECLARE_METATYPE(CardRefusal)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(ConsumeInput)
Q_DECLARE_METATYPE(RecordTable::Kind)
Q_DECLARE_METATYPE(UndoRefusal)
Q_DECLARE_METATYPE(UndoRecord)

namespace {

// The member's columns once an undo's changes are added to the values of
// row() above, in the order they are written.
QString undoColumnsText(const UndoWrites& w) {
    // The base values are 100.25, 7 and 40 from row(), and each column gets base plus change.
    // Undoing creditedPoints 3 gives 积分=37, and an amount of 30.5 gives 存储金额=130.75.
    const CardRow stored = row();
    QStringList parts;
    // Adds a column only for a set change. Ten significant digits in 'g' keep cents such as 130.75
    // and negatives such as -20.25 as they are written.
    const auto add = [&parts](const char* column, double base, const std::optional<double>& change) {
        if (change)
            parts << QString::fromUtf8(column) + QLatin1Char('=') + QString::number(base + *change, 'g', 10);
    };
    add("存储金额", stored.balance, w.addMoney);
    add("次数", stored.count, w.addUses);
    add("积分", stored.points, w.addPoints);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Checks the card rules as plain functions on a CardRow and an input, with no database or window.
// Each _data function lists rows that its test of the same name reads with QFETCH.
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
        // Lost wins even with 99 uses asked of a card that holds 7.
        QTest::newRow("count lost") << CardType::Count << Change::Lost << "99" << CardRefusal::Lost;
        QTest::newRow("stored value lost")
            << CardType::StoredValue << Change::Lost << "999" << CardRefusal::Lost;
        QTest::newRow("no type lost") << CardType::None << Change::Lost << "1" << CardRefusal::Lost;
        // A card with no type is refused nothing unless it is lost.
        QTest::newRow("no type") << CardType::None << Change::None << "1" << CardRefusal::None;

        // Expired is reported even when nothing was typed, so for a points card the expiry check
        // comes before the input check.
        QTest::newRow("points expired before no input")
            << CardType::Points << Change::Expired << "" << CardRefusal::Expired;
        QTest::newRow("points empty") << CardType::Points << Change::None << "" << CardRefusal::NoInput;
        QTest::newRow("points zero") << CardType::Points << Change::None << "0" << CardRefusal::NoInput;
        // The amount is rounded to cents before it is checked: 0.004 becomes 0 and counts as no
        // input.
        QTest::newRow("points rounds to zero")
            << CardType::Points << Change::None << "0.004" << CardRefusal::NoInput;
        QTest::newRow("points negative") << CardType::Points << Change::None << "-5" << CardRefusal::NoInput;
        // With no expiry on the row, the card passes at kNow.
        QTest::newRow("points stored row, expired not checked")
            << CardType::Points << Change::NoExpiry << "5" << CardRefusal::None;

        // Short of uses is told before an expiry.
        QTest::newRow("count short and expired")
            << CardType::Count << Change::Expired << "8" << CardRefusal::ShortOfUses;
        // Asking for exactly the 7 uses left passes; only asking for more than is left is short.
        QTest::newRow("count all uses left") << CardType::Count << Change::None << "7" << CardRefusal::None;
        QTest::newRow("count short on stored row")
            << CardType::Count << Change::Poor << "2" << CardRefusal::ShortOfUses;
        // 3 of 7 uses fits, so the expiry is what refuses here.
        QTest::newRow("count expired") << CardType::Count << Change::Expired << "3" << CardRefusal::Expired;
        QTest::newRow("count zero") << CardType::Count << Change::None << "0" << CardRefusal::NoInput;
        QTest::newRow("count stored row, no expiry")
            << CardType::Count << Change::NoExpiry << "3" << CardRefusal::None;

        // 100.26 is one cent over 100.25; shortness is reported before the expiry, as it is for
        // count cards.
        QTest::newRow("stored value short and expired")
            << CardType::StoredValue << Change::Expired << "100.26" << CardRefusal::ShortOfMoney;
        // Rounded to cents first: 100.254 is 100.25, all that is left.
        QTest::newRow("stored value whole balance")
            << CardType::StoredValue << Change::None << "100.254" << CardRefusal::None;
        // Poor leaves 5 on the card, so 6 is short.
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
        // Each row is built from changed() and input(), with no bonus and earns false.
        const ConsumeOutcome o = consumeOutcome(changed(row), input(type, amount));
        QCOMPARE(o.refusal, refusal);
        // Field by field: comparing with a fresh ConsumeWrites() trips GCC's
        // maybe-uninitialized check on the empty optionals under ASan.
        if (o.refused()) {
            // A refused consumption writes nothing at all: no change on the row, no record numbers
            // and no log text.
            const ConsumeWrites& w = o.writes;
            QVERIFY(!w.addPoints && !w.takeUses && !w.takeMoney && !w.amount && !w.uses);
            QVERIFY(!w.writeBonusText && w.creditedPoints == 0 && w.creditedBonus == 0 &&
                    w.logText.isEmpty());
        }
    }

    void consumeWrites_data() {
        QTest::addColumn<ConsumeInput>("input");
        QTest::addColumn<QString>("writes");
        QTest::addColumn<QString>("logText");

        // Rate 10: 25 earns 3 points (2.5 rounds half up).
        QTest::newRow("points") << input(CardType::Points, "25") << "+积分=3 消费金额=25 入账=3/0"
                                << "积分卡消费：卡号：C1增加积分：3分";
        // 3 earned from 25 plus the bonus of 5 gives 8 points added, credited as 3/5, and the
        // typed bonus is kept.
        QTest::newRow("points with bonus")
            << input(CardType::Points, "25", "5") << "+积分=8 消费金额=25 入账=3/5 赠送积分"
            << "积分卡消费：卡号：C1增加积分：8分";
        // The uses taken are 2, but the log keeps the typed text "2.0".
        QTest::newRow("count, typed text in the log")
            << input(CardType::Count, "2.0") << "-次数=2 消费次数=2 入账=0/0"
            << "次数卡消费： 卡号：C1 消费次数：2.0次";
        // Not ticked: no points, but the bonus text is kept on the record.
        QTest::newRow("stored value, no points") << input(CardType::StoredValue, "30.456", "5")
                                                 << "-存储金额=30.46 消费金额=30.46 入账=0/0 赠送积分"
                                                 << "消费卡消费：卡号：C1 消费金额：30.456元";
        // Ticked: 30 at rate 10 earns 3, plus the bonus of 5, so 8 points are added. The points
        // come before the money taken in the written order.
        QTest::newRow("stored value with points") << input(CardType::StoredValue, "30", "5", true)
                                                  << "+积分=8 -存储金额=30 消费金额=30 入账=3/5 赠送积分"
                                                  << "消费卡消费：卡号：C1消费金额：30元 积分：8分";
    }

    // Every row here runs on row() unchanged, so no refusal is expected, and the writes and the
    // log are compared as text.
    void consumeWrites() {
        QFETCH(ConsumeInput, input);
        QFETCH(QString, writes);
        QFETCH(QString, logText);
        const ConsumeOutcome o = consumeOutcome(row(), input);
        QCOMPARE(o.refusal, CardRefusal::None);
        QCOMPARE(writesText(o.writes), writes);
        QCOMPARE(o.writes.logText, logText);
    }

    // Which card types have which undo; a record gone meanwhile is refused
    // too, but only where the card type has the undo at all.
    void undoRefusals_data() {
        QTest::addColumn<RecordTable::Kind>("record");
        QTest::addColumn<CardType>("type");
        QTest::addColumn<UndoRefusal>("refusal");
        const auto consumption = RecordTable::Consumption;
        const auto exchange = RecordTable::Exchange;
        const auto recharge = RecordTable::Recharge;
        // Consumption records can be undone for points, stored-value and count cards; only a card
        // with no type has no undo.
        QTest::newRow("consumption, points") << consumption << CardType::Points << UndoRefusal::None;
        QTest::newRow("consumption, stored value")
            << consumption << CardType::StoredValue << UndoRefusal::None;
        QTest::newRow("consumption, count") << consumption << CardType::Count << UndoRefusal::None;
        QTest::newRow("consumption, no type") << consumption << CardType::None << UndoRefusal::NoUndo;
        QTest::newRow("gift return, points") << exchange << CardType::Points << UndoRefusal::None;
        QTest::newRow("gift return, stored value") << exchange << CardType::StoredValue << UndoRefusal::None;
        // A gift return is allowed for every card type listed here, including a card with no type.
        QTest::newRow("gift return, no type") << exchange << CardType::None << UndoRefusal::None;
        QTest::newRow("refund, count") << recharge << CardType::Count << UndoRefusal::None;
        QTest::newRow("refund, stored value") << recharge << CardType::StoredValue << UndoRefusal::None;
        // A recharge refund exists only for count and stored-value cards.
        QTest::newRow("refund, points") << recharge << CardType::Points << UndoRefusal::NoUndo;
        QTest::newRow("refund, no type") << recharge << CardType::None << UndoRefusal::NoUndo;
    }

    void undoRefusals() {
        QFETCH(RecordTable::Kind, record);
        QFETCH(CardType, type);
        QFETCH(UndoRefusal, refusal);
        // Record kind, card type and card number C1.
        const UndoInput in{record, type, QStringLiteral("C1")};
        // The refusal is decided from the input alone, and undoOutcome must agree with it once a
        // record is given.
        QCOMPARE(undoRefusal(in), refusal);
        // Every field is non-zero, so any allowed undo has something to write.
        const UndoRecord stored{.amount = 5, .uses = 2, .points = 9, .creditedPoints = 1};
        const UndoOutcome withRecord = undoOutcome(in, stored);
        QCOMPARE(withRecord.refusal, refusal);
        // The writes are empty exactly when the undo is refused.
        QCOMPARE(withRecord.writes == UndoWrites(), withRecord.refused());
        const UndoOutcome gone = undoOutcome(in, std::nullopt);
        // A missing record turns only an allowed undo into RecordGone. A card type without the
        // undo keeps NoUndo, so the type is checked first.
        QCOMPARE(gone.refusal, refusal == UndoRefusal::None ? UndoRefusal::RecordGone : refusal);
        QCOMPARE(gone.writes, UndoWrites());
    }

    // What each undo takes back, from the record as stored, and says.
    void undoWrites_data() {
        QTest::addColumn<RecordTable::Kind>("record");
        QTest::addColumn<CardType>("type");
        QTest::addColumn<UndoRecord>("stored");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("logText");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");

        const auto consumption = RecordTable::Consumption;
        // 40 points less the 3 credited leaves 37.
        QTest::newRow("points, no bonus text")
            << consumption << CardType::Points << UndoRecord{.creditedPoints = 3} << "积分=37"
            << "删除积分卡消费记录：删除卡号：C1消费记录 积分减少：3分"
            << "积分卡成功扣除积分：3分"
            << "会员消费";
        // The 3 credited and the 5 bonus are taken back: 40 − 8 = 32. A typed bonus also changes
        // the message and the title.
        QTest::newRow("points with bonus")
            << consumption << CardType::Points
            << UndoRecord{.creditedPoints = 3, .creditedBonus = 5, .bonusTyped = true} << "积分=32"
            << "删除积分卡消费记录：删除卡号：C1消费记录 积分减少：8分"
            << "成功扣除积分：3分\r\n扣除赠送积分：5分\r\n共计扣除积分：8分\r\n积分卡扣除积分成功！"
            << "积分卡退货成功";
        // 100.25 + 30.5 = 130.75; with nothing credited, the points column is not written.
        QTest::newRow("stored value, no points credited")
            << consumption << CardType::StoredValue << UndoRecord{.amount = 30.5} << "存储金额=130.75"
            << "删除消费卡消费记录：删除卡号：C1消费记录 金额增加：30.5元"
            << "消费卡金额增加：30.5元\r\n消费卡退货成功"
            << "会员消费";
        // Money goes back to 130.75 and 8 points are taken: 40 − 8 = 32.
        QTest::newRow("stored value, points credited")
            << consumption << CardType::StoredValue << UndoRecord{.amount = 30.5, .creditedPoints = 8}
            << "存储金额=130.75 积分=32"
            << "删除消费卡消费记录：删除卡号：C1消费记录 金额增加：30.5元 积分减少：8分"
            << "消费卡金额增加30.5元\r\n扣除积分：8分"
            << "会员消费";
        // 8 credited and 2 bonus are taken: 40 − 10 = 30.
        QTest::newRow("stored value, points and bonus")
            << consumption << CardType::StoredValue
            << UndoRecord{.amount = 30.5, .creditedPoints = 8, .creditedBonus = 2, .bonusTyped = true}
            << "存储金额=130.75 积分=30"
            << "删除消费卡消费记录：删除卡号：C1消费记录 金额增加：30.5元 积分减少：8分 扣除赠送积分：2分"
            << "消费卡金额增加：30.5元\r\n扣除积分：8分\r\n扣除赠送积分：2分\r\n消费卡退货成功！"
            << "消费卡退货成功";
        // 3 uses come back: 7 + 3 = 10.
        QTest::newRow("count") << consumption << CardType::Count << UndoRecord{.uses = 3} << "次数=10"
                               << "删除次数卡消费记录：删除卡号：C1消费记录 次数增加：3次"
                               << "次数卡增加次数：3次\r\n次数卡退货成功！"
                               << "会员消费";
        // Returning a gift gives back the 25 points spent: 40 + 25 = 65.
        QTest::newRow("gift return") << RecordTable::Exchange << CardType::Points << UndoRecord{.points = 25}
                                     << "积分=65"
                                     << "删除兑换记录：卡号：C1 增加积分：25分"
                                     << "退货成功！\r\n该卡成功增加积分：25分"
                                     << "会员兑换";
        // 10 uses taken from 7 leaves −3, so the uses may go below zero as well.
        QTest::newRow("count recharge refund")
            << RecordTable::Recharge << CardType::Count << UndoRecord{.uses = 10} << "次数=-3"
            << "删除充值记录：扣除次数卡：C1次数：10次"
            << "成功删除此项充值记录！\r\n扣除会员次卡次数：10次"
            << "会员充值";
        // The balance may go below zero.
        QTest::newRow("money recharge refund") << RecordTable::Recharge << CardType::StoredValue
                                               << UndoRecord{.amount = 120.5} << "存储金额=-20.25"
                                               << "删除充值记录：扣除消费卡卡：C1金额：120.5元"
                                               << "成功删除此项充值记录！\r\n扣除消费卡金额：120.5元"
                                               << "会员充值";
    }

    // The record is given, so every row must be allowed; QTEST reads each expected text by its
    // column name.
    void undoWrites() {
        QFETCH(RecordTable::Kind, record);
        QFETCH(CardType, type);
        QFETCH(UndoRecord, stored);
        const UndoOutcome o = undoOutcome({record, type, QStringLiteral("C1")}, stored);
        QCOMPARE(o.refusal, UndoRefusal::None);
        QTEST(undoColumnsText(o.writes), "columns");
        QTEST(o.writes.logText, "logText");
        QTEST(o.writes.message, "message");
        QTEST(o.writes.title, "title");
    }

    // Exchange: lost first, then for points and stored-value cards expired,
    // short of points, no points; any other card only when lost.
    void exchangeRefusal_data() {
        QTest::addColumn<CardType>("type");
        QTest::addColumn<Change>("row");
        QTest::addColumn<QString>("spent");
        QTest::addColumn<CardRefusal>("refusal");

        // Lost is reported even with nothing typed.
        QTest::newRow("points lost, nothing typed")
            << CardType::Points << Change::Lost << "" << CardRefusal::Lost;
        QTest::newRow("stored value lost")
            << CardType::StoredValue << Change::Lost << "5" << CardRefusal::Lost;
        QTest::newRow("count lost") << CardType::Count << Change::Lost << "5" << CardRefusal::Lost;
        // For a count card only loss is checked, so an expired card asking 999 points still
        // passes.
        QTest::newRow("count, nothing else checked")
            << CardType::Count << Change::Expired << "999" << CardRefusal::None;
        QTest::newRow("no type") << CardType::None << Change::None << "" << CardRefusal::None;

        // Expired is told before short of points and before an empty input.
        QTest::newRow("points expired and short")
            << CardType::Points << Change::Expired << "41" << CardRefusal::Expired;
        QTest::newRow("stored value expired, nothing typed")
            << CardType::StoredValue << Change::Expired << "" << CardRefusal::Expired;
        // 40.5 is more than the 40 points held.
        QTest::newRow("points short")
            << CardType::Points << Change::None << "40.5" << CardRefusal::ShortOfPoints;
        // Spending all 40 points passes.
        QTest::newRow("points all of them") << CardType::Points << Change::None << "40" << CardRefusal::None;
        // A stored-value card spends points too, checked against the same 40.
        QTest::newRow("stored value short")
            << CardType::StoredValue << Change::None << "41" << CardRefusal::ShortOfPoints;
        QTest::newRow("points empty") << CardType::Points << Change::None << "" << CardRefusal::NoInput;
        QTest::newRow("points zero") << CardType::Points << Change::None << "0" << CardRefusal::NoInput;
        QTest::newRow("points negative") << CardType::Points << Change::None << "-3" << CardRefusal::NoInput;
        // Text that is not a number counts as no input.
        QTest::newRow("points no number")
            << CardType::Points << Change::None << "abc" << CardRefusal::NoInput;
        // The row as stored: its expiry is the snapshot's to check.
        QTest::newRow("stored row, expiry not checked")
            << CardType::Points << Change::NoExpiry << "10" << CardRefusal::None;
    }

    void exchangeRefusal() {
        QFETCH(CardType, type);
        QFETCH(Change, row);
        QFETCH(QString, spent);
        QFETCH(CardRefusal, refusal);
        // Built field by field; giftText is left at its default.
        ExchangeInput in;
        in.type = type;
        in.cardNumber = QStringLiteral("C1");
        in.spentText = spent;
        in.now = kNow;
        const ExchangeOutcome o = exchangeOutcome(changed(row), in);
        QCOMPARE(o.refusal, refusal);
        // Points are taken only from points and stored-value cards that pass. Count cards and
        // cards with no type pass without taking any.
        const bool exchanges = !o.refused() && (type == CardType::Points || type == CardType::StoredValue);
        QCOMPARE(o.takePoints.has_value(), exchanges);
    }

    void exchangeWrites_data() {
        QTest::addColumn<CardType>("type");
        QTest::addColumn<QString>("spent");
        QTest::addColumn<double>("taken");
        QTest::addColumn<QString>("logText");
        // 12.5 points are taken as typed, without rounding.
        QTest::newRow("points") << CardType::Points << "12.5" << 12.5
                                << "积分卡兑换：杯子100分 卡号：C1 兑换积分：12.5分";
        // The log keeps the points as typed.
        QTest::newRow("stored value")
            << CardType::StoredValue << "030" << 30.0 << "消费卡兑换：杯子100分 卡号：C1 兑换积分：030分";
    }

    void exchangeWrites() {
        QFETCH(CardType, type);
        QFETCH(QString, spent);
        ExchangeInput in;
        in.type = type;
        in.cardNumber = QStringLiteral("C1");
        in.spentText = spent;
        in.giftText = QStringLiteral("杯子100分");
        in.now = kNow;
        // row() holds 40 points, enough for both rows.
        const ExchangeOutcome o = exchangeOutcome(row(), in);
        QCOMPARE(o.refusal, CardRefusal::None);
        QVERIFY(o.takePoints);
        QTEST(*o.takePoints, "taken");
        QTEST(o.logText, "logText");
    }

    // Recharge: count cards take uses, stored-value cards money; the card
    // keeps whole uses and cents, and the texts state what it received.
    void recharge_data() {
        QTest::addColumn<CardType>("type");
        QTest::addColumn<double>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<CardRefusal>("refusal");
        QTest::addColumn<double>("after");
        QTest::addColumn<double>("added");
        QTest::addColumn<QString>("logText");

        // 7 + 3 = 10 uses.
        QTest::newRow("count") << CardType::Count << 7.0 << "3" << CardRefusal::None << 10.0 << 3.0
                               << "次数卡充值：充值卡号：C1 充值次数：3次";
        // 2.5 rounds half up to 3 uses: 7 + 3 = 10.
        QTest::newRow("count rounds half up") << CardType::Count << 7.0 << "2.5" << CardRefusal::None << 10.0
                                              << 3.0 << "次数卡充值：充值卡号：C1 充值次数：3次";
        // 0.4 rounds to no use at all, so nothing is recharged.
        QTest::newRow("count rounds to nothing")
            << CardType::Count << 7.0 << "0.4" << CardRefusal::NoInput << 0.0 << 0.0 << "";
        QTest::newRow("count zero") << CardType::Count << 7.0 << "0" << CardRefusal::NoInput << 0.0 << 0.0
                                    << "";
        QTest::newRow("stored value") << CardType::StoredValue << 100.25 << "50" << CardRefusal::None
                                      << 150.25 << 50.0 << "消费卡充值：充值卡号：C1 充值金额：50元";
        // 100.25 + 50.1 = 150.35, and the log keeps the typed 50.10.
        QTest::newRow("stored value, typed text kept")
            << CardType::StoredValue << 100.25 << "50.10" << CardRefusal::None << 150.35 << 50.1
            << "消费卡充值：充值卡号：C1 充值金额：50.10元";
        // 0.015 rounds half up to 0.02: 100.25 + 0.02 = 100.27, and the log states 0.02.
        QTest::newRow("stored value in cents")
            << CardType::StoredValue << 100.25 << "0.015" << CardRefusal::None << 100.27 << 0.02
            << "消费卡充值：充值卡号：C1 充值金额：0.02元";
        // 0.004 rounds to 0.00 and is refused as no input.
        QTest::newRow("stored value rounds to nothing")
            << CardType::StoredValue << 100.25 << "0.004" << CardRefusal::NoInput << 0.0 << 0.0 << "";
        QTest::newRow("stored value empty")
            << CardType::StoredValue << 100.25 << "" << CardRefusal::NoInput << 0.0 << 0.0 << "";
        QTest::newRow("stored value negative")
            << CardType::StoredValue << 100.25 << "-5" << CardRefusal::NoInput << 0.0 << 0.0 << "";
        QTest::newRow("stored value no number")
            << CardType::StoredValue << 100.25 << "abc" << CardRefusal::NoInput << 0.0 << 0.0 << "";
    }

    void recharge() {
        QFETCH(CardType, type);
        QFETCH(double, before);
        QFETCH(QString, typed);
        QFETCH(CardRefusal, refusal);
        // The next line puts before into the count for a count card and into the balance
        // otherwise; the ternary yields the column itself, so it can be assigned.
        CardRow r = row();
        (type == CardType::Count ? r.count : r.balance) = before;
        // A lost or expired card is recharged all the same.
        r.lost = true;
        // Expired one day before kNow.
        r.expiry = kNow.addDays(-1);
        // Type, card number C1 and the typed text.
        const RechargeOutcome o = rechargeOutcome(r, {type, QStringLiteral("C1"), typed});
        QCOMPARE(o.refusal, refusal);
        // countCard is set only for count cards, whether the recharge is refused or not.
        QCOMPARE(o.countCard, type == CardType::Count);
        // A new value exists exactly when the recharge is not refused.
        QCOMPARE(o.newValue.has_value(), !o.refused());
        if (o.refused())
            return;
        QTEST(*o.newValue, "after");
        QTEST(o.added, "added");
        QTEST(o.logText, "logText");
    }

    // Points cards and cards with no type are neither refused nor given a new value.
    void rechargeOtherCards_data() {
        QTest::addColumn<CardType>("type");
        QTest::newRow("points") << CardType::Points;
        QTest::newRow("no type") << CardType::None;
    }

    void rechargeOtherCards() {
        QFETCH(CardType, type);
        const RechargeOutcome o = rechargeOutcome(row(), {type, QStringLiteral("C1"), QStringLiteral("50")});
        QCOMPARE(o.refusal, CardRefusal::None);
        QVERIFY(!o.newValue);
    }
};

QTEST_GUILESS_MAIN(TestCardRules)
#include "tst_cardrules.moc"
