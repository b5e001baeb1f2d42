// One member's consumption of today, opened from today's consumers.
#include "deskfixture.h"
#include "form.h"
#include "messagerecorder.h"
#include "platform/ui/recordlist.h"
#include "programdir.h"
#include "testdata.h"
#include "transactions/dayconsumptionwindow.h"
#include "ui_dayconsumptionwindow.h"

#include <QTest>

// Registers QList<double> as a metatype so QTest::addColumn can take it as the "today" data
// column.
Q_DECLARE_METATYPE(QList<double>)

namespace {

// A front desk whose database objects are open, today 2010-01-05.
struct DayDesk {
    // Members are built in declaration order, so dir, boxes and clock exist before desk. ok is
    // true only if the program directory is valid and the desk opened; each test checks it before
    // using the database.
    DayDesk() { ok = dir.isValid() && desk.isOpen(); }

    SqlConnection& db() const { return *desk.connection(); }
    // A failing QVERIFY here returns only from this helper and not from the calling test, but
    // QTest still records the failure.
    void consume(const QString& card, const QString& day, double amount, double uses, const QString& goods) {
        QVERIFY(storeConsumption(db(),
                                 {.card = card, .day = day, .amount = amount, .uses = uses, .goods = goods}));
    }

    TestProgramDir dir;
    MessageRecorder boxes;
    FakeClock clock;
    TestDesk desk;
    bool ok = false;
};

// Reads column 0 of each top-level row of the consumption list, in display order, so it can be
// compared with the goods names stored by the test.
QStringList goods(const DayConsumptionWindow& w) {
    QStringList texts;
    const RecordList* list = form(w)->超级列表框消费信息;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

} // namespace

class TestDayConsumption : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dayTotal_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<double>>("today"); // money, or uses of a count card
        QTest::addColumn<QString>("label");
        // In doubles, 0.6 + 0.7 + 0.7 comes out slightly under 2, yet the label must show 2.
        // Meanwhile 25.80 must show 25 and 9.99 must show 9, so whole yuan are cut off without
        // letting that drift lose a yuan.
        QTest::newRow("a sum a hair below 2")
            << "积分卡" << QList<double>{0.6, 0.7, 0.7} << "今日消费金额：2元";
        QTest::newRow("cents are cut, not rounded")
            << "消费卡" << QList<double>{25.80} << "今日消费金额：25元";
        QTest::newRow("just below a whole yuan") << "消费卡" << QList<double>{9.99} << "今日消费金额：9元";
        // With no rows, or a total under one yuan such as 0.5, a non-count card shows the
        // returned-goods text instead of an amount. A count card with no rows shows 0次 instead.
        QTest::newRow("all undone") << "积分卡" << QList<double>{} << "此会员本日消费产品已退货";
        QTest::newRow("less than a yuan reads as undone")
            << "积分卡" << QList<double>{0.5} << "此会员本日消费产品已退货";
        QTest::newRow("uses") << "次数卡" << QList<double>{2, 3} << "今日消费次数：5次";
        QTest::newRow("count card all undone") << "次数卡" << QList<double>{} << "今日消费次数：0次";
    }
    void dayTotal() {
        QFETCH(QString, type);
        QFETCH(QList<double>, today);
        QFETCH(QString, label);
        DayDesk d;
        QVERIFY(d.ok);
        // For a count card the value is stored as uses with a zero amount; for other cards it is
        // stored as an amount with zero uses.
        const bool countCard = type == QStringLiteral("次数卡");
        QStringList bought;
        for (double value : today) {
            bought << QStringLiteral("商品") + QString::number(value);
            d.consume("100", "2010-01-05", countCard ? 0 : value, countCard ? value : 0, bought.last());
        }
        // Not today's, or another card's whose number begins with this one.
        d.consume("100", "2010-01-04", 50, 50, "昨天");
        d.consume("1001", "2010-01-05", 70, 70, "别的卡");

        // The window gets name, card and type. The two extra rows above must appear in neither the
        // goods list nor the total.
        DayConsumptionWindow w(nullptr, {"张三", "100", type});
        QCOMPARE(w.windowTitle(), QStringLiteral("当日消费详情"));
        QCOMPARE(w.size(), QSize(373, 285));
        QCOMPARE(form(w)->标签消费卡号->text(), QStringLiteral("卡号：100"));
        QCOMPARE(form(w)->标签消费姓名->text(), QStringLiteral("姓名：张三"));
        QCOMPARE(form(w)->标签消费卡类型->text(), QStringLiteral("卡类型：") + type);
        QCOMPARE(form(w)->标签消费金额->text(), label);
        QCOMPARE(goods(w), bought);
        // The window must open without raising any message box.
        QVERIFY(d.boxes.texts().isEmpty());
    }
};

QTEST_MAIN(TestDayConsumption)
#include "tst_dayconsumption.moc"
