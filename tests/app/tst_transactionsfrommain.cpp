// The transaction windows as the sidebar of the main window opens them:
// what they do to its search box and member list, and the day's details
// opened from its list of today's consumers.
#include "form.h"
#include "mainwindowfixture.h"
#include "platform/ui/qtseams.h"
#include "transactions/consumewindow.h"
#include "transactions/dayconsumptionwindow.h"
#include "transactions/exchangewindow.h"
#include "transactions/openers.h"
#include "transactions/rechargewindow.h"
#include "ui_dayconsumptionwindow.h"
#include "uidriver.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Has the same seam role as the fake pointer of the other tests. It reports (40, 222), and under
// starts as null, so nothing is under the pointer until a test sets it.
struct Pointer final : PointerSeam {
    Pointer() { setPointer(this); }
    ~Pointer() override { setPointer(nullptr); }
    QPoint position() const override { return {40, 222}; }
    QWidget* widgetUnder() const override { return under; }
    QWidget* under = nullptr;
};

// Returns the first-column text of each top-level row of the consumption list, in the order shown.
QStringList goods(const DayConsumptionWindow& w) {
    QStringList texts;
    const RecordList* list = form(w)->超级列表框消费信息;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

} // namespace

class TestTransactionsFromMain : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingPutsTheSearchHintBackAndKeepsTheSelection() {
        auto f = std::make_unique<MainWindowFixture>();
        QVERIFY(f->ok);
        TestMember other = cardMember(QStringLiteral("消费卡"));
        f->addMember(other);
        TestMember m = cardMember(QStringLiteral("积分卡"));
        f->addMember(m);
        QVERIFY(f->selectMember(QStringLiteral("JF0001")));
        const int rowsBefore =
            f->main->findChild<QTableView*>(QStringLiteral("超级列表框载入会员数据"))->model()->rowCount();
        // Cleared so that only messages raised by opening the window are counted.
        f->boxes->clear();
        ConsumeWindow w(f->main->desk(), f->main.get());
        QCOMPARE(f->searchBox()->text(), QStringLiteral("请输入查询会员....."));
        QVERIFY(f->boxes->texts().isEmpty());
        // Opening the window keeps the selected member, leaves the member list's row count
        // unchanged, and the window loads that same member.
        QCOMPARE(f->main->memberListText(f->main->selectedMemberRow(), 1), QStringLiteral("JF0001"));
        QCOMPARE(
            f->main->findChild<QTableView*>(QStringLiteral("超级列表框载入会员数据"))->model()->rowCount(),
            rowsBefore);
        QCOMPARE(w.snapshot().cardNumber, QStringLiteral("JF0001"));
    }

    // Consumption and exchange put the search box back to its hint as they
    // load their member; the recharge leaves the search as it was.
    void searchBoxAfterOpening_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("hintBack");
        QTest::newRow("exchange, points card") << "exchange"
                                               << "积分卡" << true;
        QTest::newRow("exchange, stored-value card") << "exchange"
                                                     << "消费卡" << true;
        QTest::newRow("recharge, count card") << "recharge"
                                              << "次数卡" << false;
        QTest::newRow("recharge, stored-value card") << "recharge"
                                                     << "消费卡" << false;
    }
    void searchBoxAfterOpening() {
        QFETCH(QString, window);
        QFETCH(QString, type);
        QFETCH(bool, hintBack);
        MainWindowFixture f;
        QVERIFY(f.ok);
        // "100" is found among the matches of its search, "1001" too.
        TestMember m = cardMember(type);
        m.card = QStringLiteral("100");
        TestMember other = m;
        other.card = QStringLiteral("1001");
        f.addMember(other);
        f.addMember(m);
        // Picks exactly 100 even though 1001 also matches the search. The search text is saved so
        // the recharge cases can compare against it.
        QVERIFY(f.selectExactMember(QStringLiteral("100")));
        const QString searchText = f.searchBox()->text();
        // Holding either window type through QDialog closes it at the end of scope.
        std::unique_ptr<QDialog> w;
        if (window == QStringLiteral("exchange"))
            w = std::make_unique<ExchangeWindow>(f.main->desk(), f.main.get());
        else
            w = std::make_unique<RechargeWindow>(f.main->desk(), f.main.get());
        QCOMPARE(f.searchBox()->text(), hintBack ? QStringLiteral("请输入查询会员.....") : searchText);
    }

    // The opener reads the selected row of today's list and places the
    // window beside the sidebar when the list was clicked.
    void openedFromTodaysList() {
        MainWindowFixture d;
        QVERIFY(d.ok);
        QVERIFY(d.addConsumption("JF01", 12, 0, "洗车", {}, 0, 0, "2010-01-05"));
        QVERIFY(d.addConsumption("JF01", 3, 0, "打蜡", {}, 0, 0, "2010-01-05"));
        auto* list = control<QTableView>(d.main.get(), "超级列表框载入今日消费会员");
        QVERIFY(list);
        // A local model sets the list's rows directly, so selecting row 1 picks JF01. Its two
        // consumptions of 12 and 3 on the same day add up to the 15 shown, with their goods in
        // order.
        QStandardItemModel model;
        model.appendRow({new QStandardItem("李四"), new QStandardItem("XF9"), new QStandardItem("消费卡")});
        model.appendRow({new QStandardItem("张三"), new QStandardItem("JF01"), new QStandardItem("积分卡")});
        list->setModel(&model);
        d.main->move(300, 40);

        bool opened = false;
        const auto noWindow = [&] {
            whenShown<DayConsumptionWindow>(
                [&](DayConsumptionWindow* w) {
                    opened = true;
                    w->close();
                },
                300);
        };
        noWindow();
        // With no row selected the opener shows nothing, so opened must still be false after the
        // wait.
        openDayConsumptionWindow(d.main.get(), list); // no row selected
        QTest::qWait(400);
        QVERIFY(!opened);

        list->selectRow(1);
        Pointer pointer;
        // With the pointer on the list's viewport, the opener treats the list as clicked and
        // places the window beside the sidebar.
        pointer.under = list->viewport();
        QStringList seen;
        QPoint at;
        bool modal = false;
        whenShown<DayConsumptionWindow>([&](DayConsumptionWindow* w) {
            seen = QStringList{form(w)->标签消费卡号->text(), form(w)->标签消费姓名->text(),
                               form(w)->标签消费卡类型->text(), form(w)->标签消费金额->text()} +
                   goods(*w);
            at = w->pos();
            modal = w->isModal();
            w->close();
        });
        openDayConsumptionWindow(d.main.get(), list);
        QCOMPARE(seen, QStringList({"卡号：JF01", "姓名：张三", "卡类型：积分卡", "今日消费金额：15元",
                                    "洗车", "打蜡"}));
        QVERIFY(modal);
        // No room for 373 pixels left of the sidebar: 5 pixels right of it, at the pointer's height.
        QCOMPARE(at, QPoint(300 + d.main->width() + 5, 222));
        // Detaches the local model from the view before the model goes out of scope.
        list->setModel(nullptr);
    }
};

QTEST_MAIN(TestTransactionsFromMain)
#include "tst_transactionsfrommain.moc"
