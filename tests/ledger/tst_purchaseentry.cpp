// Purchases and returns entered in their windows: the supplier's money as
// stored afterwards, the record rows, the refusals and the boxes.
#include "form.h"
#include "ledger/purchasereturnwindow.h"
#include "ledger/purchasewindow.h"
#include "ui_purchasereturnwindow.h"
#include "ui_purchasewindow.h"
// after the form classes
#include "ledgerfixture.h"

namespace {

// The one supplier each case here adds through addSupplier, then picks or types in the windows.
// The money, row and record checks find it by this name.
const QString kSupplier = QStringLiteral("张三商行");
// The day picked for every purchase and return. returnRefusalOrderAndCancel finds it stored as
// 2010-01-06, apart from the date box's starting day, 2010-01-07.
const QDate kDay(2010, 1, 6);

// One step of a case: "cash 3000", "debt 200" or "return 150".
struct Step {
    // The first word of a step. moneyCases runs "return" as a return and "debt" as a debt
    // purchase, and runs any other word as a cash purchase.
    QString kind;
    // Kept as text so it is typed exactly. moneyCases compares the stored amount column with these
    // texts as typed.
    QString amount;
};

// Splits the actions on ", " into steps, then each step on one space. QStringList::value gives an
// empty string for a missing word, so a step without an amount gets an empty amount. Example:
// "cash 3000, debt 200" gives {cash, 3000} and {debt, 200}.
QList<Step> steps(const QString& text) {
    QList<Step> out;
    for (const QString& part : text.split(QStringLiteral(", "))) {
        const QStringList words = part.split(QLatin1Char(' '));
        out.append({words.value(0), words.value(1)});
    }
    return out;
}

} // namespace

class TestPurchaseEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<LedgerFixture> f;

    // Reads "a/b/c/d" as four numbers and hands them in that order to addSupplierWith, with the
    // fixed name and mnemonic. The text must hold four fields. f->money later returns the
    // supplier's money in the same slash form.
    bool addSupplier(const QString& ptbd) {
        const QStringList v = ptbd.split(QLatin1Char('/'));
        return f->addSupplierWith(kSupplier, "zssh", v[0].toDouble(), v[1].toDouble(), v[2].toDouble(),
                                  v[3].toDouble());
    }
    // Fills the purchase form as a user would: the debt or cash radio button, the amount, kDay,
    // then the click. The caller must have picked the supplier already.
    void purchase(PurchaseWindow& w, const QString& amount, bool debt) {
        (debt ? form(w)->单选框欠款 : form(w)->单选框现金)->setChecked(true);
        form(w)->编辑框进货金额->setText(amount);
        LedgerFixture::pickDay(form(w)->日期框进货时间, kDay);
        form(w)->按钮确定进货->click();
    }
    // The same steps for a return: amount, kDay, click. A return asks for confirmation before
    // writing, so callers set f->boxes.answer first when the write should go ahead.
    void giveBack(PurchaseReturnWindow& w, const QString& amount) {
        form(w)->编辑框退货金额->setText(amount);
        LedgerFixture::pickDay(form(w)->日期框退货日期, kDay);
        form(w)->按钮确定退货->click();
    }

private Q_SLOTS:
    // Each test function gets its own fixture, made here and reset in cleanup.
    void init() {
        f = std::make_unique<LedgerFixture>();
        QVERIFY(f->ok);
    }
    void cleanup() { f.reset(); }

    // Each row holds the money before, as addSupplier takes it, then the steps in order, then the
    // money after (empty when nothing may be written), then the result messages in order. In "cash
    // within", 3000/0/0/0 with cash 1000 becomes 3000/1000/2000/0, the third number being 3000 −
    // 1000. In "cash reaching it", 2500 is paid against a third number of 2000, which zeroes the
    // first and third and makes the second 1000 + 2500 = 3500.
    void moneyCases_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("after"); // empty: nothing written
        QTest::addColumn<QStringList>("messages");
        const QString bought = QStringLiteral("商品进货成功");
        const QString returned = QStringLiteral("商品退货成功");
        const QString debtRefused = QStringLiteral("此供货公司尚有余款！请选择现金付账！");
        // Debt is refused here while the first number is 3000, and again in "debt with a balance".
        // "cash then debt" shows debt taken once a cash purchase of 3000 has brought the first and
        // third numbers to 0.
        QTest::newRow("debt over a prepayment") << "3000/0/0/0"
                                                << "debt 3200"
                                                << "" << QStringList{debtRefused};
        QTest::newRow("cash then debt") << "3000/0/0/0"
                                        << "cash 3000, debt 200"
                                        << "0/3200/0/200" << QStringList{bought, bought};
        // The 200 paid beyond the 3000 becomes neither debt nor a negative third number; only the
        // second number grows.
        QTest::newRow("cash beyond") << "3000/0/0/0"
                                     << "cash 3200"
                                     << "0/3200/0/0" << QStringList{bought};
        QTest::newRow("cash within") << "3000/0/0/0"
                                     << "cash 1000"
                                     << "3000/1000/2000/0" << QStringList{bought};
        QTest::newRow("debt with a balance") << "3000/1000/2000/0"
                                             << "debt 100"
                                             << "" << QStringList{debtRefused};
        QTest::newRow("cash reaching it") << "3000/1000/2000/0"
                                          << "cash 2500"
                                          << "0/3500/0/0" << QStringList{bought};
        // The money keeps two decimals, so 12.346 becomes 12.35, while the record row keeps the
        // amount as typed.
        QTest::newRow("cash rounded") << "0/0/0/0"
                                      << "cash 12.346"
                                      << "0/12.35/0/0" << QStringList{bought};
        // A return lowers the second number by its amount, and also the fourth when there is debt:
        // 200 − 150 = 50. In "return beyond the debt", 200 − 500 gives −300 instead of stopping at
        // 0. Without debt, as in "return to the prepayment", the third number grows instead: 2000
        // + 300 = 2300.
        QTest::newRow("return on debt") << "0/3200/0/200"
                                        << "return 150"
                                        << "0/3050/0/50" << QStringList{returned};
        QTest::newRow("return beyond the debt") << "0/3200/0/200"
                                                << "return 500"
                                                << "0/2700/0/-300" << QStringList{returned};
        QTest::newRow("return to the prepayment") << "3000/1000/2000/0"
                                                  << "return 300"
                                                  << "3000/700/2300/0" << QStringList{returned};
        // With both debt and a third number, only the debt falls (200 to 100), and the third
        // number stays at 1800.
        QTest::newRow("return with debt and balance") << "3000/1200/1800/200"
                                                      << "return 100"
                                                      << "3000/1100/1800/100" << QStringList{returned};
        // The first number comes back as stored, 1000.004, without the two-decimal rounding the
        // amounts get. Only the second and third numbers change.
        QTest::newRow("return, prepayment untouched") << "1000.004/1000/0/0"
                                                      << "return 100"
                                                      << "1000.004/900/100/0" << QStringList{returned};
        QTest::newRow("return all") << "0/1000/0/0"
                                    << "return 1000"
                                    << "0/0/0/0" << QStringList{returned};
        // Refused because 0.01 exceeds the second number, 0. The after column is empty, so the
        // money must equal before and no record may exist.
        QTest::newRow("return above the total")
            << "0/0/0/0"
            << "return 0.01"
            << "" << QStringList{QStringLiteral("退货金额不能大于进货总金额")};
    }
    // Picks the supplier in both windows once, then runs every step against the same two windows,
    // so a later step sees what an earlier one left.
    void moneyCases() {
        QFETCH(QString, before);
        QFETCH(QString, actions);
        QFETCH(QString, after);
        QFETCH(QStringList, messages);
        QVERIFY(addSupplier(before));
        QStringList amounts;
        PurchaseWindow buy;
        PurchaseReturnWindow back;
        LedgerFixture::pick(form(buy)->组合框选择进货供货商, kSupplier);
        LedgerFixture::pick(form(back)->组合框退货供货商, kSupplier);
        bool returning = false;
        for (const Step& step : steps(actions)) {
            if (step.kind == QLatin1String("return")) {
                returning = true;
                // Every return asks for confirmation first, and answering Ok lets it write. That
                // question is removed from the texts before comparing, so messages lists only
                // results.
                f->boxes.answer(MsgButton::Ok);
                giveBack(back, step.amount);
            } else {
                purchase(buy, step.amount, step.kind == QLatin1String("debt"));
            }
            amounts << step.amount;
        }
        QStringList shown = f->boxes.texts();
        shown.removeAll(QStringLiteral("您确定需要退货吗?"));
        QCOMPARE(shown, messages);
        // No row mixes returns with purchases, so one table holds every written row: the return
        // table when any step returned, the purchase table otherwise.
        const QString records = returning ? QStringLiteral("tuihuojilu") : QStringLiteral("jinhuojilu");
        // For a refused row the money must read exactly as prepared, and the table must be empty.
        if (after.isEmpty()) {
            QCOMPARE(f->money(kSupplier), before);
            QCOMPARE(f->count(records), 0);
            return;
        }
        QCOMPARE(f->money(kSupplier), after);
        const QString amountColumn = returning ? QStringLiteral("退货金额") : QStringLiteral("进货金额");
        // Reads the amount column of each written row in insert order, to be compared with the
        // amounts as typed.
        QStringList stored;
        for (const QString& a : f->rows(QStringLiteral("select ") + amountColumn + QStringLiteral(" from ") +
                                        records + QStringLiteral(" order by rowid")))
            stored << a;
        QCOMPARE(stored, amounts); // as typed: 12.346 stays 12.346
        // A picked supplier is shown again with its new money.
        const QStringList v = after.split(QLatin1Char('/'));
        // The four boxes follow the order of after. The date text is emptied, so the next entry
        // needs a day picked again, as secondPurchaseNeedsADate shows.
        if (returning) {
            QCOMPARE(form(back)->编辑框预存款->text(), v[0]);
            QCOMPARE(form(back)->编辑框总计进货金额->text(), v[1]);
            QCOMPARE(form(back)->编辑框进货余款->text(), v[2]);
            QCOMPARE(form(back)->编辑框欠款->text(), v[3]);
            QVERIFY(form(back)->编辑框退货时间->text().isEmpty());
        } else {
            QCOMPARE(form(buy)->编辑框进货预存款->text(), v[0]);
            QCOMPARE(form(buy)->编辑框总计进货款->text(), v[1]);
            QCOMPARE(form(buy)->编辑框进货余款->text(), v[2]);
            QCOMPARE(form(buy)->编辑框进货欠款->text(), v[3]);
            QVERIFY(form(buy)->编辑框进货时间->text().isEmpty());
        }
    }

    // Checks the starting state, then the order of refusals. Each click shows only the first thing
    // missing: the amount, then the date text, then the supplier. Nothing is written.
    void purchaseRecordAndRefusalOrder() {
        QVERIFY(addSupplier("0/0/0/0"));
        PurchaseWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("进货"));
        QCOMPARE(w.size(), QSize(593, 404));
        QVERIFY(form(w)->单选框现金->isChecked());
        QCOMPARE(form(w)->日期框进货时间->date(), QDate(2010, 1, 7));
        QVERIFY(form(w)->编辑框进货时间->text().isEmpty());
        QVERIFY(form(w)->编辑框进货余款->isReadOnly());
        form(w)->按钮确定进货->click();
        form(w)->编辑框进货金额->setText("100");
        form(w)->按钮确定进货->click();
        // Today picked from the calendar: the date text fills although the date is unchanged.
        LedgerFixture::pickDay(form(w)->日期框进货时间, QDate(2010, 1, 7));
        QCOMPARE(form(w)->编辑框进货时间->text(), QStringLiteral("2010年1月7日"));
        // With amount and date text present, this click is refused only for the supplier.
        form(w)->按钮确定进货->click();
        QCOMPARE(f->boxes.texts(), (QStringList{"请输入进货金额！", "请选择进货时间", "请选择供货商"}));
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("进货录入"));
        QCOMPARE(f->count("jinhuojilu"), 0);

        f->boxes.clear();
        // Typing "zs" finds the supplier through its mnemonic "zssh" and fills the name and phone
        // boxes.
        LedgerFixture::type(form(w)->组合框选择进货供货商, "zs");
        QCOMPARE(form(w)->编辑框供货商名称->text(), kSupplier);
        QCOMPARE(form(w)->编辑框供货商电话->text(), QStringLiteral("0592-1234567"));
        form(w)->编辑框进货金额->setText("100");
        form(w)->编辑框进货单号->setText("JH-7");
        form(w)->编辑框进货商品->setText("面粉");
        LedgerFixture::pickDay(form(w)->日期框进货时间, QDate(2010, 1, 5));
        form(w)->按钮确定进货->click();
        QCOMPARE(f->boxes.texts(), QStringList{"商品进货成功"});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("商品进货"));
        // The row holds the supplier, the texts of 编辑框进货单号 and 编辑框进货商品, the amount and the picked
        // day as yyyy-MM-dd, joined by "|" as f->rows returns them.
        QCOMPARE(f->rows("select * from jinhuojilu"), QStringList{"张三商行|JH-7|面粉|100|2010-01-05"});
        // Found by typed letters: the boxes stay empty after the write.
        QVERIFY(form(w)->编辑框供货商名称->text().isEmpty());
        QVERIFY(form(w)->编辑框进货金额->text().isEmpty());
        QVERIFY(form(w)->编辑框进货单号->text().isEmpty());
        // A cash purchase of 100 with nothing prepaid adds only to the second number.
        QCOMPARE(f->money(kSupplier), QStringLiteral("0/100/0/0"));
    }

    // Both amount boxes drop what cannot be part of a decimal. From "1a2.5.-3e" the letters, the
    // second point and the minus sign are not taken, leaving "12.53".
    void amountBoxesTakeDecimalsOnly() {
        PurchaseWindow buy;
        PurchaseReturnWindow back;
        for (QLineEdit* box : {form(buy)->编辑框进货金额, form(back)->编辑框退货金额}) {
            QTest::keyClicks(box, "1a2.5.-3e");
            QCOMPARE(box->text(), QStringLiteral("12.53"));
        }
    }

    // No number: refused as an empty amount is, nothing written.
    void amountsThatAreNoNumber_data() {
        QTest::addColumn<bool>("returning");
        QTest::addColumn<QString>("amount");
        // "1" followed by 400 zeros is 10^400, far beyond the largest double (about 1.8e308). A
        // lone point is no number either.
        const QString digits401 = "1" + QString(400, u'0');
        QTest::newRow("purchase of a point") << false << ".";
        QTest::newRow("purchase of 401 digits") << false << digits401;
        QTest::newRow("return of a point") << true << ".";
        QTest::newRow("return of 401 digits") << true << digits401;
    }
    // Both windows refuse such text as they would an empty amount. No confirmation question
    // appears even though Ok is ready, and neither the tables nor the money change.
    void amountsThatAreNoNumber() {
        QFETCH(bool, returning);
        QFETCH(QString, amount);
        QVERIFY(addSupplier("0/100/0/0"));
        f->boxes.answer(MsgButton::Ok);
        if (returning) {
            PurchaseReturnWindow w;
            LedgerFixture::pick(form(w)->组合框退货供货商, kSupplier);
            giveBack(w, amount);
            QCOMPARE(f->boxes.texts(), QStringList{"请输入退货金额"});
        } else {
            PurchaseWindow w;
            LedgerFixture::pick(form(w)->组合框选择进货供货商, kSupplier);
            purchase(w, amount, false);
            QCOMPARE(f->boxes.texts(), QStringList{"请输入进货金额！"});
        }
        QCOMPARE(f->count("jinhuojilu") + f->count("tuihuojilu"), 0);
        QCOMPARE(f->money(kSupplier), QStringLiteral("0/100/0/0"));
    }

    // The total and the third number are 1.5e308 each. A cash purchase of 1e308 would take the
    // total to 2.5e308, and a return of 1e308 with no debt would take the third number to 2.5e308;
    // both are past the largest double. Each is refused with the same database error box and
    // nothing is written. The purchase box is titled 商品进货 and carries a warning icon.
    void sumBeyondADoubleWritesNothing() {
        QVERIFY(f->addSupplierWith(kSupplier, "zssh", 1, 1.5e308, 1.5e308, 0));
        const QString stored = f->money(kSupplier);
        const QString large = numberText(1e308);
        PurchaseWindow buy;
        LedgerFixture::pick(form(buy)->组合框选择进货供货商, kSupplier);
        purchase(buy, large, false);
        PurchaseReturnWindow back;
        LedgerFixture::pick(form(back)->组合框退货供货商, kSupplier);
        giveBack(back, large);
        QCOMPARE(f->boxes.texts(), (QStringList{"数据库连接错误！", "数据库连接错误！"}));
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("商品退货"));
        QCOMPARE(f->boxes.boxes().first().title, QStringLiteral("商品进货"));
        QCOMPARE(f->boxes.boxes().first().icon, MsgIcon::Warning);
        QCOMPARE(f->money(kSupplier), stored);
        QCOMPARE(f->count("jinhuojilu") + f->count("tuihuojilu"), 0);
        // After a failed write the typed amount stays in the box.
        QCOMPARE(form(buy)->编辑框进货金额->text(), large);
    }

    // Typed letters find a supplier whose mnemonic contains them. "ly" is only in "lsly" and fills
    // that supplier's boxes without a message. "q" is in neither mnemonic, so a message appears
    // and the boxes are emptied.
    void typedLettersLookUpAndEmpty() {
        QVERIFY(f->addSupplierWith("李四粮油", "lsly", 500, 0, 0, 0));
        QVERIFY(addSupplier("0/0/0/0"));
        PurchaseWindow w;
        LedgerFixture::type(form(w)->组合框选择进货供货商, "ly");
        QCOMPARE(form(w)->编辑框供货商名称->text(), QStringLiteral("李四粮油"));
        QCOMPARE(form(w)->编辑框进货预存款->text(), QStringLiteral("500"));
        QCOMPARE(form(w)->编辑框进货余款->text(), QStringLiteral("0"));
        QVERIFY(f->boxes.texts().isEmpty());
        LedgerFixture::type(form(w)->组合框选择进货供货商, "q");
        QCOMPARE(f->boxes.texts(), QStringList{"没有查询到相关数据，请核对后重新查询"});
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("查询供货商"));
        QVERIFY(form(w)->编辑框供货商名称->text().isEmpty());
        QVERIFY(form(w)->编辑框进货预存款->text().isEmpty());
        // Neither typing an empty text nor erasing fills the boxes again. The combo keeps just the
        // two suppliers as items.
        LedgerFixture::type(form(w)->组合框选择进货供货商, "");
        LedgerFixture::erase(form(w)->组合框选择进货供货商);
        QVERIFY(form(w)->编辑框供货商名称->text().isEmpty());
        // Typed text is no item and leaves none selected.
        QCOMPARE(form(w)->组合框选择进货供货商->count(), 2);
        QVERIFY(!form(w)->组合框选择进货供货商->hasSelectedItem());
        QVERIFY(!form(w)->组合框选择进货供货商->completer());
    }

    // The first purchase empties the date text, so a second click with only a new amount is
    // refused for the date, and the table keeps one row.
    void secondPurchaseNeedsADate() {
        QVERIFY(addSupplier("0/0/0/0"));
        PurchaseWindow w;
        LedgerFixture::pick(form(w)->组合框选择进货供货商, kSupplier);
        purchase(w, "10", false);
        form(w)->编辑框进货金额->setText("20");
        form(w)->按钮确定进货->click();
        QCOMPARE(f->boxes.texts(), (QStringList{"商品进货成功", "请选择进货时间"}));
        QCOMPARE(f->count("jinhuojilu"), 1);
    }

    // The suppliers are deleted after being picked, and each window refuses at the click. The
    // return's supplier refusal comes before its amount check, so the "0" is never reached.
    void supplierGoneWritesNothing() {
        QVERIFY(addSupplier("0/0/0/0"));
        PurchaseWindow buy;
        PurchaseReturnWindow back;
        LedgerFixture::pick(form(buy)->组合框选择进货供货商, kSupplier);
        LedgerFixture::pick(form(back)->组合框退货供货商, kSupplier);
        QVERIFY(f->db()->execute("delete from gonghuoshangjilu"));
        purchase(buy, "10", false);
        giveBack(back, "0");
        QCOMPARE(f->boxes.texts(), (QStringList{"请选择供货商", "请选择退货供货商"}));
        QCOMPARE(f->count("jinhuojilu") + f->count("tuihuojilu"), 0);
    }

    // The trigger aborts every insert into tuihuojilu. The money stays 0/100/0/0 although a return
    // of 40 would change it, and the typed amount stays in the box.
    void failedWriteLeavesNothing() {
        QVERIFY(addSupplier("0/100/0/0"));
        PurchaseReturnWindow w;
        LedgerFixture::pick(form(w)->组合框退货供货商, kSupplier);
        // The record row cannot be written: the supplier's change goes back with it.
        QVERIFY(f->db()->execute("create trigger refuse before insert on tuihuojilu begin "
                                 "select raise(abort, 'refused'); end"));
        f->boxes.answer(MsgButton::Ok);
        giveBack(w, "40");
        QCOMPARE(f->boxes.lastText(), QStringLiteral("数据库连接错误！"));
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("商品退货"));
        QCOMPARE(f->money(kSupplier), QStringLiteral("0/100/0/0"));
        QCOMPARE(form(w)->编辑框退货金额->text(), QStringLiteral("40"));
    }

    // For returns the refusals come in the order supplier, date, amount, each click showing only
    // the first. Cancel on the confirmation writes nothing and keeps the amount. Ok then writes
    // the row with the kDay picked earlier, which lasted through the refusals, and the total falls
    // to 100 − 30 = 70.
    void returnRefusalOrderAndCancel() {
        QVERIFY(addSupplier("0/100/0/0"));
        PurchaseReturnWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("退货窗口"));
        QCOMPARE(w.size(), QSize(580, 281));
        form(w)->按钮确定退货->click();
        LedgerFixture::pick(form(w)->组合框退货供货商, kSupplier);
        form(w)->按钮确定退货->click();
        LedgerFixture::pickDay(form(w)->日期框退货日期, kDay);
        form(w)->按钮确定退货->click();
        QCOMPARE(f->boxes.texts(), (QStringList{"请选择退货供货商", "请选择退货时间", "请输入退货金额"}));
        QCOMPARE(f->boxes.lastTitle(), QStringLiteral("商品退货"));
        f->boxes.clear();
        form(w)->编辑框退货金额->setText("30");
        form(w)->编辑框退货商品->setText("大米");
        f->boxes.answer(MsgButton::Cancel);
        form(w)->按钮确定退货->click();
        QCOMPARE(f->boxes.texts(), QStringList{"您确定需要退货吗?"});
        QCOMPARE(f->count("tuihuojilu"), 0);
        QCOMPARE(f->money(kSupplier), QStringLiteral("0/100/0/0"));
        QCOMPARE(form(w)->编辑框退货金额->text(), QStringLiteral("30"));
        f->boxes.answer(MsgButton::Ok);
        form(w)->按钮确定退货->click();
        // The row holds the supplier, the amount, the day and the goods text.
        QCOMPARE(f->rows("select * from tuihuojilu"), QStringList{"张三商行|30|2010-01-06|大米"});
        QCOMPARE(f->money(kSupplier), QStringLiteral("0/70/0/0"));
    }
};

QTEST_MAIN(TestPurchaseEntry)
#include "tst_purchaseentry.moc"
