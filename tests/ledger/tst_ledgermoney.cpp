// The purchase and return money rules on the amounts as the boxes show them.
#include "ledger/ledgermoney.h"
#include "platform/numbertext.h"

#include <QTest>

// Lets QTest::addColumn<Payment> and QFETCH carry the payment kind through the data table's
// variants; without it the purchase rows would not compile.
Q_DECLARE_METATYPE(Payment)

namespace {

// Splits "P/T/B/D" into the four shown boxes in that order. A missing or empty field stays an
// empty string rather than 0, so "//0/0" gives empty prepayment and total boxes.
ShownMoney shown(const QString& ptbd) {
    const QStringList v = ptbd.split(QLatin1Char('/'));
    return {v.value(0), v.value(1), v.value(2), v.value(3)};
}

// The written columns as "P/T/B/D", "-" for a column left alone.
QString written(const MoneyChange& c) {
    // An unset optional prints "-" and a set one prints in plain decimal text, so "0/3000/0/-"
    // means three columns written and the debt left alone.
    const auto text = [](const std::optional<double>& v) { return v ? numberText(*v) : QStringLiteral("-"); };
    return QStringList{text(c.prepayment), text(c.total), text(c.balance), text(c.debt)}.join(
        QLatin1Char('/'));
}

} // namespace

// Checks the pure money rules with table-driven rows: each row gives the shown boxes before, the
// typed amount and, for purchases, the payment kind, then compares the columns written.
class TestLedgerMoney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An empty "after" means a refusal is expected. For example, "cash within the prepayment"
    // starts at 3000/0/0/0; paying 1000 cash writes total 0+1000 and balance 3000-1000=2000, and
    // leaves prepayment and debt alone.
    void purchase_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<Payment>("payment");
        QTest::addColumn<QString>("after"); // empty: refused
        const Payment cash = Payment::Cash;
        const Payment debt = Payment::Debt;
        // A debt is refused while the prepayment is still untouched, even with the balance at 0.
        QTest::newRow("debt over an untouched prepayment") << "3000/0/0/0"
                                                           << "3200" << debt << "";
        // Cash equal to the prepayment zeroes both prepayment and balance and sets total 3000.
        QTest::newRow("cash that uses up the prepayment") << "3000/0/0/0"
                                                          << "3000" << cash << "0/3000/0/-";
        // Once the prepayment is 0, a debt is allowed: total 3000+200=3200 and debt 0+200=200,
        // with prepayment and balance unwritten.
        QTest::newRow("then debt for the rest") << "0/3000/0/0"
                                                << "200" << debt << "-/3200/-/200";
        QTest::newRow("cash beyond the prepayment") << "3000/0/0/0"
                                                    << "3200" << cash << "0/3200/0/-";
        QTest::newRow("cash within the prepayment") << "3000/0/0/0"
                                                    << "1000" << cash << "-/1000/2000/-";
        QTest::newRow("debt while some is left") << "3000/1000/2000/0"
                                                 << "100" << debt << "";
        QTest::newRow("debt with only a cent left") << "0/1000/0.01/0"
                                                    << "100" << debt << "";
        // With 2000 left, 2500 cash exceeds it, so prepayment and balance go to 0 and total
        // becomes 1000+2500=3500.
        QTest::newRow("cash reaching it later") << "3000/1000/2000/0"
                                                << "2500" << cash << "0/3500/0/-";
        // With no prepayment only the total is written, rounded to cents: 12.346 becomes 12.35.
        QTest::newRow("cash without prepayment, rounded") << "0/0/0/0"
                                                          << "12.346" << cash << "-/12.35/-/-";
        // Both sums are rounded to cents with half up: 100+20.005 gives 120.01 and 50+20.005 gives
        // 70.01.
        QTest::newRow("debt adds to the debt") << "0/100/0/50"
                                               << "20.005" << debt << "-/120.01/-/70.01";
        // An amount of 0 is still a purchase: it writes total 0 and balance 3000.
        QTest::newRow("amount 0 against a prepayment") << "3000/0/0/0"
                                                       << "0" << cash << "-/0/3000/-";
        // A prepayment above the amount by only 5e-8 counts as used up, so 0 is written rather
        // than a tiny balance.
        QTest::newRow("short of it within the tolerance") << "1000.00000005/0/0/0"
                                                          << "1000" << cash << "0/1000/0/-";
        // 0.1+0.005=0.105 rounds up to 0.11.
        QTest::newRow("half a cent rounds up") << "0/0.1/0/0"
                                               << "0.005" << cash << "-/0.11/-/-";
        // Empty prepayment and total boxes are not read as zero: the debt is refused.
        QTest::newRow("empty boxes are not zero") << "//0/0"
                                                  << "10" << debt << "";
    }
    // A refusal must carry the debt text and leave the change empty, so nothing is written to the
    // database.
    void purchase() {
        QFETCH(QString, before);
        QFETCH(QString, amount);
        QFETCH(Payment, payment);
        QFETCH(QString, after);
        const MoneyOutcome out = purchaseMoney(shown(before), amount, payment);
        if (after.isEmpty()) {
            QCOMPARE(out.refusal, LedgerText::debtRefused);
            QCOMPARE(out.change, MoneyChange{});
        } else {
            QVERIFY(!out.refused());
            QCOMPARE(written(out.change), after);
        }
    }

    // Returns take no payment kind; an empty "after" again means refused.
    void returns_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("after"); // empty: refused
        QTest::newRow("debt goes down") << "0/3200/0/200"
                                        << "150"
                                        << "-/3050/-/50";
        QTest::newRow("debt below 0") << "0/3200/0/500"
                                      << "500"
                                      << "-/2700/-/0";
        // A return above the debt pushes the debt negative, 200-500=-300, and leaves the balance
        // alone.
        QTest::newRow("more than the debt") << "0/3200/0/200"
                                            << "500"
                                            << "-/2700/-/-300";
        // With no debt and a prepayment, the return goes back to the balance: 2000+300=2300, total
        // 1000-300=700.
        QTest::newRow("back to the prepayment") << "3000/1000/2000/0"
                                                << "300"
                                                << "-/700/2300/-";
        // The debt takes the return first, and only it: debt 200-100=100 and total 1100, with the
        // balance untouched.
        QTest::newRow("debt first, once") << "3000/1200/1800/200"
                                          << "100"
                                          << "-/1100/-/100";
        // The balance is 0 here, and the return still writes it, 0+100=100.
        QTest::newRow("prepayment used up") << "1000.004/1000/0/0"
                                            << "100"
                                            << "-/900/100/-";
        // With no prepayment the total drops to 0 and the balance is not written.
        QTest::newRow("no prepayment") << "0/1000/0/0"
                                       << "1000"
                                       << "-/0/-/-";
        // A return above the total is refused; a total of 0 cannot take even 0.01.
        QTest::newRow("above the total") << "0/0/0/0"
                                         << "0.01"
                                         << "";
        // An excess of only 5e-8 over the total is tolerated, and the total is written as 0.
        QTest::newRow("above by the tolerance") << "0/100/0/0"
                                                << "100.00000005"
                                                << "-/0/-/-";
        // 10-3.333=6.667 and 5-3.333=1.667 round to 6.67 and 1.67.
        QTest::newRow("rounded") << "0/10/0/5"
                                 << "3.333"
                                 << "-/6.67/-/1.67";
    }
    // A refused return must give the too-large text and an empty change.
    void returns() {
        QFETCH(QString, before);
        QFETCH(QString, amount);
        QFETCH(QString, after);
        const MoneyOutcome out = returnMoney(shown(before), amount);
        if (after.isEmpty()) {
            QCOMPARE(out.refusal, LedgerText::returnTooLarge);
            QCOMPARE(out.change, MoneyChange{});
        } else {
            QVERIFY(!out.refused());
            QCOMPARE(written(out.change), after);
        }
    }

    // A typed amount may start or end with a point. An empty text or a lone point is no amount.
    void typedAmounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isAmount");
        QTest::newRow("whole") << "12" << true;
        QTest::newRow("decimals") << "12.346" << true;
        QTest::newRow("point first") << ".5" << true;
        QTest::newRow("point last") << "5." << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a point alone") << "." << false;
        // 1e308 still fits a double. The 401-digit text, 1 followed by 400 zeros, does not, so it
        // is no amount.
        QTest::newRow("the largest that fits") << numberText(1e308) << true;
        QTest::newRow("401 digits") << "1" + QString(400, u'0') << false;
    }
    void typedAmounts() {
        QFETCH(QString, text);
        QFETCH(bool, isAmount);
        QCOMPARE(isTypedAmount(text), isAmount);
    }

    // A sum beyond a double is no amount: nothing is written, not even a refusal.
    void sumsBeyondADouble_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("amount");
        const QString huge = numberText(1.5e308);
        const QString large = numberText(1e308);
        QTest::newRow("cash on the total") << "cash"
                                           << "0/" + huge + "/0/0" << large;
        QTest::newRow("cash against a prepayment") << "cash"
                                                   << "3000/" + huge + "/0/0" << large;
        QTest::newRow("debt on the debt") << "debt"
                                          << "0/0/0/" + huge << large;
        QTest::newRow("return to the balance") << "return"
                                               << "1/" + huge + "/" + huge + "/0" << large;
        QTest::newRow("return below a debt") << "return"
                                             << "0/" + huge + "/0/-" + huge << large;
    }
    // Overflow is flagged apart from refusal: no refusal text and an empty change.
    void sumsBeyondADouble() {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        QFETCH(QString, amount);
        const MoneyOutcome out =
            kind == QLatin1String("return")
                ? returnMoney(shown(before), amount)
                : purchaseMoney(shown(before), amount,
                                kind == QLatin1String("debt") ? Payment::Debt : Payment::Cash);
        QVERIFY(out.overflow);
        QVERIFY(!out.refused());
        QCOMPARE(out.change, MoneyChange{});
    }

    // Month and day have no leading zero: 3月5日, not 03月05日.
    void dateText() {
        QCOMPARE(dateToChineseText(QDate(2011, 3, 5)), QStringLiteral("2011年3月5日"));
        QCOMPARE(dateToChineseText(QDate(2010, 12, 31)), QStringLiteral("2010年12月31日"));
    }
};

// A main without widgets, since the money rules need only a core application.
QTEST_GUILESS_MAIN(TestLedgerMoney)
#include "tst_ledgermoney.moc"
