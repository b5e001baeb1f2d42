// Every counter and card action is all or nothing: with the N-th statement
// of the action failing, for every N, the database holds the whole action or
// none of it, and the window said so. Writes start from the member row as
// stored, so a change made after a window loaded its member is kept.
#include "../transactions/transactionfixture.h"
#include "members/replacecardwindow.h"
#include "members/reportlosswindow.h"
#include "members/returncardwindow.h"
#include "platform/database.h"
#include "transactions/consumewindow.h"
#include "transactions/exchangewindow.h"
#include "transactions/rechargewindow.h"

#include "ui_consumewindow.h"
#include "ui_exchangewindow.h"
#include "ui_rechargewindow.h"
#include "ui_replacecardwindow.h"
#include "ui_reportlosswindow.h"
#include "ui_returncardwindow.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// An action ready to run: its window is open on its member.
struct PreparedAction {
    std::shared_ptr<QWidget> window;
    std::function<void()> run;
};

TestMember member(const QString& type, const QString& card) {
    TestMember m = cardMember(type);
    m.card = card;
    m.points = 200;
    m.balance = 100;
    m.count = 10;
    return m;
}

template <class Window> std::shared_ptr<Window> openOn(TransactionFixture& f, const TestMember& m) {
    f.addMember(m);
    if (!f.selectExactMember(m.card))
        qWarning("member %s not selected", qUtf8Printable(m.card));
    auto w = std::make_shared<Window>(f.main.get());
    return w;
}

void selectListRow(QTreeWidget* list, int row) {
    list->setCurrentItem(list->topLevelItem(row));
}

PreparedAction consume(TransactionFixture& f, const QString& type, const QString& input) {
    auto w = openOn<ConsumeWindow>(f, member(type, QStringLiteral("100")));
    return {w, [w, input] {
                w->ui->编辑框输入金额->setText(input);
                w->ui->编辑框输入密码->setText(QStringLiteral("123"));
                w->ui->选择框是否积分->setChecked(true);
                w->ui->按钮确定消费->click();
            }};
}

PreparedAction prepare(TransactionFixture& f, const QString& action) {
    f.db()->execute(QStringLiteral("insert into lipinjilu (礼品名称, 礼品积分) values ('杯子', 100)"));
    if (action == QStringLiteral("consume points card"))
        return consume(f, QStringLiteral("积分卡"), QStringLiteral("26"));
    if (action == QStringLiteral("consume stored-value card"))
        return consume(f, QStringLiteral("消费卡"), QStringLiteral("30"));
    if (action == QStringLiteral("consume count card"))
        return consume(f, QStringLiteral("次数卡"), QStringLiteral("2"));
    if (action == QStringLiteral("undo")) {
        f.addConsumption(QStringLiteral("100"), 30, 0, QStringLiteral("可乐"), QStringLiteral("5"), 3, 5);
        auto w = openOn<ConsumeWindow>(f, member(QStringLiteral("消费卡"), QStringLiteral("100")));
        return {w, [w] {
                    selectListRow(w->ui->超级列表框1, 0);
                    w->undoConsumption();
                }};
    }
    if (action == QStringLiteral("exchange")) {
        auto w = openOn<ExchangeWindow>(f, member(QStringLiteral("积分卡"), QStringLiteral("100")));
        return {w, [w] {
                    w->ui->编辑框输入积分->setText(QStringLiteral("50"));
                    w->ui->按钮确定兑换->click();
                }};
    }
    if (action == QStringLiteral("gift return")) {
        f.addExchange(QStringLiteral("100"), 30);
        auto w = openOn<ExchangeWindow>(f, member(QStringLiteral("积分卡"), QStringLiteral("100")));
        return {w, [w] {
                    selectListRow(w->ui->超级列表框1, 0);
                    w->returnGift();
                }};
    }
    if (action == QStringLiteral("recharge")) {
        auto w = openOn<RechargeWindow>(f, member(QStringLiteral("消费卡"), QStringLiteral("100")));
        return {w, [w] {
                    w->ui->编辑框充值金额->setText(QStringLiteral("50"));
                    w->ui->按钮充值确定->click();
                }};
    }
    if (action == QStringLiteral("refund")) {
        f.addRecharge(QStringLiteral("100"), QStringLiteral("消费卡"), 20);
        auto w = openOn<RechargeWindow>(f, member(QStringLiteral("消费卡"), QStringLiteral("100")));
        return {w, [w] {
                    selectListRow(w->ui->超级列表框充值记录, 0);
                    w->refundRecharge();
                }};
    }
    if (action == QStringLiteral("replacement")) {
        TestMember m = member(QStringLiteral("积分卡"), QStringLiteral("100"));
        m.remark = QStringLiteral("此卡已挂失！");
        f.addMember(m);
        storeLostCard(*f.db(), {.card = QStringLiteral("100"), .day = QStringLiteral("2010-01-01")});
        f.addConsumption(QStringLiteral("100"), 12);
        auto w = std::make_shared<ReplaceCardWindow>(f.main.get());
        return {w, [w] {
                    w->ui->组合框载入挂失数据->setEditText(QStringLiteral("100"));
                    w->ui->编辑框会员补卡->setText(QStringLiteral("200"));
                    w->ui->按钮查询确定->click();
                }};
    }
    if (action == QStringLiteral("return")) {
        f.addMember(member(QStringLiteral("积分卡"), QStringLiteral("100")));
        f.addConsumption(QStringLiteral("100"), 12);
        auto w = std::make_shared<ReturnCardWindow>(f.main.get());
        return {w, [w, &f] {
                    selectListRow(w->ui->超级列表框会员退卡, 0);
                    f.boxes->answer(MsgButton::Ok);
                    w->returnCard();
                }};
    }
    if (action == QStringLiteral("loss report")) {
        f.addMember(member(QStringLiteral("积分卡"), QStringLiteral("100")));
        auto w = std::make_shared<ReportLossWindow>(f.main.get());
        return {w, [w] {
                    w->ui->编辑框会员挂失->setText(QStringLiteral("100"));
                    w->ui->按钮确定挂失->click();
                }};
    }
    // The loss report's cancel.
    TestMember m = member(QStringLiteral("积分卡"), QStringLiteral("100"));
    m.remark = QStringLiteral("此卡已挂失！");
    f.addMember(m);
    storeLostCard(*f.db(), {.card = QStringLiteral("100"), .day = QStringLiteral("2010-01-01")});
    auto w = std::make_shared<ReportLossWindow>(f.main.get());
    return {w, [w] {
                selectListRow(w->ui->超级列表框会员挂失, 0);
                w->cancelCardLoss();
            }};
}

// Every row of the tables an action may touch, as text.
QString contents(SqlConnection& db) {
    QStringList out;
    for (const char* table :
         {"huiyuanxinxi", "xiaofeijilu", "duihuanjilu", "chongzhijilu", "caozuojilu", "guashihuiyuan"}) {
        out << QString::fromLatin1(table);
        const bool read = db.forEach(QStringLiteral("select * from ") + QString::fromLatin1(table) +
                                         QStringLiteral(" order by rowid"),
                                     {}, [&out](const SqlConnection::Row& r) {
                                         QStringList row;
                                         for (int i = 0; i < r.columnCount(); ++i)
                                             row << r.value(i).toString();
                                         out << row.join(QLatin1Char('|'));
                                     });
        if (!read)
            out << QStringLiteral("unreadable");
    }
    return out.join(QLatin1Char('\n'));
}

struct Outcome {
    QString before;
    QString after;
    QStringList boxes;
    int statements = 0; // run by the action
};

// The action on a fresh desk with its failAt-th statement failing (0: none).
Outcome runOnce(const QString& action, int failAt) {
    Outcome o;
    TransactionFixture f;
    if (!f.ok)
        return o;
    writeSetting(Settings::PointsRate, QStringLiteral("10"));
    PreparedAction a = prepare(f, action);
    o.before = contents(*f.db());
    f.boxes->clear();
    failNthStatement(failAt);
    a.run();
    o.statements = statementsRun();
    failNthStatement(0);
    o.after = contents(*f.db());
    o.boxes = f.boxes->texts();
    a.window.reset();
    return o;
}

} // namespace

class TestAllOrNothing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { failNthStatement(0); }

    void everyFailingStatementLeavesAllOrNothing_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("failures"); // what the window says when it fails
        const QStringList counter{QStringLiteral("数据库连接失败")};
        const QStringList undo{QStringLiteral("退货失败！数据连接错误！"), QStringLiteral("数据库连接失败")};
        const QStringList recharge{QStringLiteral("数据库连接错误！"),
                                   QStringLiteral("删除消费卡会员充值信息失败！")};
        const QStringList loss{QStringLiteral("数据库连接失败！")};
        QTest::newRow("consume points card") << "consume points card" << counter;
        QTest::newRow("consume stored-value card") << "consume stored-value card" << counter;
        QTest::newRow("consume count card") << "consume count card" << counter;
        QTest::newRow("undo") << "undo" << undo;
        QTest::newRow("exchange") << "exchange" << counter;
        QTest::newRow("gift return") << "gift return" << undo;
        QTest::newRow("recharge") << "recharge" << recharge;
        QTest::newRow("refund") << "refund" << recharge;
        // The replacement reloads the main member list, which has its own message.
        QTest::newRow("replacement") << "replacement"
                                     << QStringList{QStringLiteral("会员补卡失败！"),
                                                    QStringLiteral("数据库连接失败！")};
        QTest::newRow("return") << "return" << QStringList{QStringLiteral("卡号：100退卡失败！")};
        QTest::newRow("loss report") << "loss report" << loss;
        QTest::newRow("loss cancel") << "loss cancel" << loss;
    }
    void everyFailingStatementLeavesAllOrNothing() {
        QFETCH(QString, action);
        QFETCH(QStringList, failures);
        const Outcome clean = runOnce(action, 0);
        const int statements = clean.statements;
        QVERIFY(statements > 0);
        QVERIFY2(clean.before != clean.after, "the action changes nothing");
        const QString success = clean.boxes.last();
        for (const QString& failure : failures)
            QVERIFY(!clean.boxes.contains(failure));

        for (int n = 1; n <= statements; ++n) {
            const Outcome o = runOnce(action, n);
            const QString at = QStringLiteral("statement %1 of %2: ").arg(n).arg(statements);
            QVERIFY2(o.before == clean.before, qPrintable(at + QStringLiteral("different start")));
            const bool none = o.after == o.before;
            QVERIFY2(none || o.after == clean.after,
                     qPrintable(at + QStringLiteral("half an action stored")));
            QVERIFY2(none != o.boxes.contains(success), qPrintable(at + o.boxes.join(QLatin1String(" / "))));
            bool told = false;
            for (const QString& failure : failures)
                told = told || o.boxes.contains(failure);
            QVERIFY2(told, qPrintable(at + QStringLiteral("failure not shown: ") + o.boxes.join(" / ")));
        }
    }
};

QTEST_MAIN(TestAllOrNothing)
#include "tst_allornothing.moc"
