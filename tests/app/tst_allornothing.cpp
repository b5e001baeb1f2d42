// Every counter and card action is all or nothing: with the N-th statement
// of the action failing, for every N, the database holds the whole action or
// none of it, and the window said so. Writes start from the member row as
// stored, so a change made after a window loaded its member is kept.
#include "form.h"
#include "mainwindowfixture.h"
#include "members/editmemberwindow.h"
#include "members/replacecardwindow.h"
#include "members/reportlosswindow.h"
#include "members/returncardwindow.h"
#include "platform/database.h"
#include "services/installation.h"
#include "services/memberdatabase.h"
#include "transactions/consumewindow.h"
#include "transactions/exchangewindow.h"
#include "transactions/rechargewindow.h"

#include "ui_consumewindow.h"
#include "ui_editmemberwindow.h"
#include "ui_exchangewindow.h"
#include "ui_rechargewindow.h"
#include "ui_replacecardwindow.h"
#include "ui_reportlosswindow.h"
#include "ui_returncardwindow.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// An action ready to run: its window is open on its member.
struct PreparedAction {
    // Keeps the window alive from prepare until runOnce resets it; run captures the same shared
    // pointer, so the window is only destroyed once both this field and the lambda have let go.
    std::shared_ptr<QWidget> window;
    std::function<void()> run;
};

// Every action starts from these amounts: 200 points, 100 stored, 10 uses. The expected values
// below are traced from them, for example a stored-value consumption of 30 after 50 was added
// meanwhile gives 100 + 50 - 30 = 120.
TestMember member(const QString& type, const QString& card) {
    TestMember m = cardMember(type);
    m.card = card;
    m.points = 200;
    m.balance = 100;
    m.count = 10;
    return m;
}

// Stores the member, reloads the main list and selects exactly that card before the window is
// built on the desk, so the window opens on that member. A failed selection only warns; the test
// then fails later on the amounts or messages instead of here.
template <class Window> std::shared_ptr<Window> openOn(MainWindowFixture& f, const TestMember& m) {
    f.addMember(m);
    if (!f.selectExactMember(m.card))
        qWarning("member %s not selected", qUtf8Printable(m.card));
    auto w = std::make_shared<Window>(f.main->desk(), f.main.get());
    return w;
}

// QTreeWidget is itself an item view; this more specific overload is the one chosen for tree lists
// and selects through their items rather than through the model.
void selectListRow(QTreeWidget* list, int row) {
    list->setCurrentItem(list->topLevelItem(row));
}

void selectListRow(QAbstractItemView* list, int row) {
    list->setCurrentIndex(list->model()->index(row, 0));
}

// Always card 100 with password 123 and points credited. The input is the amount for money and
// points cards and the number of uses for a count card.
PreparedAction consume(MainWindowFixture& f, const QString& type, const QString& input) {
    auto w = openOn<ConsumeWindow>(f, member(type, QStringLiteral("100")));
    return {w, [w, input] {
                form(w)->编辑框输入金额->setText(input);
                form(w)->编辑框输入密码->setText(QStringLiteral("123"));
                form(w)->选择框是否积分->setChecked(true);
                form(w)->按钮确定消费->click();
            }};
}

// The points rate and one gift row are written before every action, so each fresh fixture starts
// from the same rows. Any action name not matched below falls through to the loss report's cancel.
PreparedAction prepare(MainWindowFixture& f, const QString& action) {
    writeSetting(Settings::PointsRate, QStringLiteral("10"));
    f.db()->execute(QStringLiteral("insert into lipinjilu (礼品名称, 礼品积分) values ('杯子', 100)"));
    if (action == QStringLiteral("consume points card"))
        return consume(f, QStringLiteral("积分卡"), QStringLiteral("26"));
    if (action == QStringLiteral("consume stored-value card"))
        return consume(f, QStringLiteral("消费卡"), QStringLiteral("30"));
    if (action == QStringLiteral("consume count card"))
        return consume(f, QStringLiteral("次数卡"), QStringLiteral("2"));
    if (action == QStringLiteral("undo")) {
        // A stored consumption of 30 for card 100 to undo; the undo test expects exactly 30 back
        // on the balance (100 + 50 + 30 = 180).
        f.addConsumption(QStringLiteral("100"), 30, 0, QStringLiteral("可乐"), QStringLiteral("5"), 3, 5);
        auto w = openOn<ConsumeWindow>(f, member(QStringLiteral("消费卡"), QStringLiteral("100")));
        return {w, [w] {
                    // Selects the first record, then calls the undo slot directly instead of going
                    // through a button.
                    selectListRow(form(w)->超级列表框1, 0);
                    w->undoConsumption();
                }};
    }
    if (action == QStringLiteral("exchange")) {
        auto w = openOn<ExchangeWindow>(f, member(QStringLiteral("积分卡"), QStringLiteral("100")));
        return {w, [w] {
                    form(w)->编辑框输入积分->setText(QStringLiteral("50"));
                    form(w)->按钮确定兑换->click();
                }};
    }
    if (action == QStringLiteral("gift return")) {
        // An exchange of 30 points to return; the gift-return row expects 200 + 100 + 30 = 330.
        f.addExchange(QStringLiteral("100"), 30);
        auto w = openOn<ExchangeWindow>(f, member(QStringLiteral("积分卡"), QStringLiteral("100")));
        return {w, [w] {
                    selectListRow(form(w)->超级列表框1, 0);
                    w->returnGift();
                }};
    }
    if (action == QStringLiteral("recharge")) {
        auto w = openOn<RechargeWindow>(f, member(QStringLiteral("消费卡"), QStringLiteral("100")));
        return {w, [w] {
                    form(w)->编辑框充值金额->setText(QStringLiteral("50"));
                    form(w)->按钮充值确定->click();
                }};
    }
    if (action == QStringLiteral("refund")) {
        // A recharge of 20 to refund; with 50 added meanwhile the balance ends at 100 + 50 - 20 =
        // 130.
        f.addRecharge(QStringLiteral("100"), QStringLiteral("消费卡"), 20);
        auto w = openOn<RechargeWindow>(f, member(QStringLiteral("消费卡"), QStringLiteral("100")));
        return {w, [w] {
                    selectListRow(form(w)->超级列表框充值记录, 0);
                    w->refundRecharge();
                }};
    }
    // A member already reported lost, with its lost-card row and one consumption row for card 100,
    // replaced by card 200. This window is built without selecting a member; it is told the card
    // through its own combo box.
    if (action == QStringLiteral("replacement")) {
        TestMember m = member(QStringLiteral("积分卡"), QStringLiteral("100"));
        m.remark = QStringLiteral("此卡已挂失！");
        f.addMember(m);
        storeLostCard(*f.db(), {.card = QStringLiteral("100"), .day = QStringLiteral("2010-01-01")});
        f.addConsumption(QStringLiteral("100"), 12);
        auto w = std::make_shared<ReplaceCardWindow>(f.main->desk(), f.main.get());
        return {w, [w] {
                    form(w)->组合框载入挂失数据->setEditText(QStringLiteral("100"));
                    form(w)->编辑框会员补卡->setText(QStringLiteral("200"));
                    form(w)->按钮查询确定->click();
                }};
    }
    if (action == QStringLiteral("return")) {
        f.addMember(member(QStringLiteral("积分卡"), QStringLiteral("100")));
        f.addConsumption(QStringLiteral("100"), 12);
        auto w = std::make_shared<ReturnCardWindow>(f.main->desk(), f.main.get());
        // Captures the fixture by reference, so run must be called while that fixture is still
        // alive, as it is in runOnce and in the tests. The OK answer is queued before returnCard
        // asks its question.
        return {w, [w, &f] {
                    selectListRow(form(w)->超级列表框会员退卡, 0);
                    f.boxes->answer(MsgButton::Ok);
                    w->returnCard();
                }};
    }
    if (action == QStringLiteral("loss report")) {
        f.addMember(member(QStringLiteral("积分卡"), QStringLiteral("100")));
        auto w = std::make_shared<ReportLossWindow>(f.main.get());
        return {w, [w] {
                    form(w)->编辑框会员挂失->setText(QStringLiteral("100"));
                    form(w)->按钮确定挂失->click();
                }};
    }
    // The loss report's cancel.
    TestMember m = member(QStringLiteral("积分卡"), QStringLiteral("100"));
    m.remark = QStringLiteral("此卡已挂失！");
    f.addMember(m);
    storeLostCard(*f.db(), {.card = QStringLiteral("100"), .day = QStringLiteral("2010-01-01")});
    auto w = std::make_shared<ReportLossWindow>(f.main.get());
    return {w, [w] {
                selectListRow(form(w)->超级列表框会员挂失, 0);
                w->cancelCardLoss();
            }};
}

// Every row of the tables an action may touch, as text.
QString contents(SqlConnection& db) {
    // Snapshot of the six tables in rowid order, one line per row with columns joined by '|'. A
    // table that cannot be read gives "unreadable" instead of no rows, so a failure to read is
    // never mistaken for an empty table.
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

// What one run of an action leaves: the tables before and after it, every message shown during it
// and how many statements it ran.
struct Outcome {
    QString before;
    QString after;
    QStringList boxes;
    int statements = 0; // run by the action
};

// The action on a fresh desk with its failAt-th statement failing (0: none).
Outcome runOnce(const QString& action, int failAt) {
    // Each call builds its own fixture and database, so a run with a failing statement never sees
    // what an earlier run stored. If the fixture fails, the outcome stays empty with zero
    // statements, which the clean run's check rejects.
    Outcome o;
    MainWindowFixture f;
    if (!f.ok)
        return o;
    // Preparation comes before the first snapshot and before failures are armed, so its own writes
    // are part of "before" and are never the statement that fails.
    PreparedAction a = prepare(f, action);
    o.before = contents(*f.db());
    // Only messages shown by the action itself are kept.
    f.boxes->clear();
    failNthStatement(failAt);
    a.run();
    // Read straight after run and before disarming, so the count covers the action's statements
    // alone, not those of the snapshot that follows.
    o.statements = statementsRun();
    failNthStatement(0);
    o.after = contents(*f.db());
    o.boxes = f.boxes->texts();
    // The window is destroyed here, after its messages and the final snapshot have been read.
    a.window.reset();
    return o;
}

} // namespace

class TestAllOrNothing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Disarms the failing statement after every test, so a check that fails inside a loop cannot
    // leave failures armed for the next test.
    void cleanup() { failNthStatement(0); }

    // The window loaded its member, then the row changed (another window,
    // another till): the confirm adds to or takes from the row as stored.
    void aChangeMadeMeanwhileIsKept_data() {
        // Each row changes the stored member row after the window has loaded it, then confirms;
        // the expected value is the stored value after that change, plus or minus what the action
        // moves.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("column");
        QTest::addColumn<double>("stored");
        // 100 + 50 - 30 = 120.
        QTest::newRow("consume stored-value card") << "consume stored-value card"
                                                   << "存储金额 = 存储金额 + 50"
                                                   << "存储金额" << 120.0;
        // 10 + 5 - 2 = 13.
        QTest::newRow("consume count card") << "consume count card"
                                            << "次数 = 次数 + 5"
                                            << "次数" << 13.0;
        QTest::newRow("consume points card") << "consume points card"
                                             << "积分 = 积分 + 10"
                                             << "积分" << 213.0;
        QTest::newRow("undo") << "undo"
                              << "存储金额 = 存储金额 + 50"
                              << "存储金额" << 180.0;
        // 200 + 100 - 50 = 250.
        QTest::newRow("exchange") << "exchange"
                                  << "积分 = 积分 + 100"
                                  << "积分" << 250.0;
        QTest::newRow("gift return") << "gift return"
                                     << "积分 = 积分 + 100"
                                     << "积分" << 330.0;
        // 100 - 40 + 50 = 110.
        QTest::newRow("recharge") << "recharge"
                                  << "存储金额 = 存储金额 - 40"
                                  << "存储金额" << 110.0;
        QTest::newRow("refund") << "refund"
                                << "存储金额 = 存储金额 + 50"
                                << "存储金额" << 130.0;
    }
    void aChangeMadeMeanwhileIsKept() {
        QFETCH(QString, action);
        QFETCH(QString, meanwhile);
        QFETCH(QString, column);
        MainWindowFixture f;
        QVERIFY(f.ok);
        PreparedAction a = prepare(f, action);
        // Runs after prepare has opened the window, so the window still holds the old values while
        // the row already has new ones.
        QVERIFY(f.db()->execute(QStringLiteral("update huiyuanxinxi set ") + meanwhile));
        f.boxes->clear();
        a.run();
        // Exactly two messages: the confirmation question and the success, with no refusal in
        // between.
        QCOMPARE(f.boxes->count(), 2); // the question and the success
        QTEST(f.memberValue(QStringLiteral("100"), column).toDouble(), "stored");
    }

    // A change meanwhile that fails a check of the confirm refuses it, as if
    // the window had loaded the row that way.
    void aChangeMadeMeanwhileCanRefuse_data() {
        // Each change makes the stored row fail a check the loaded values would pass: for example
        // 20 stored against a consumption of 30, 1 use against 2, or 10 points against an exchange
        // of 50.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("balance spent") << "consume stored-value card"
                                       << "存储金额 = 20"
                                       << "该消费卡余额不足，请核对充值!";
        QTest::newRow("uses spent") << "consume count card"
                                    << "次数 = 1"
                                    << "次数不足，请核对充值！";
        QTest::newRow("points spent") << "exchange"
                                      << "积分 = 10"
                                      << "该卡积分不足!";
        QTest::newRow("reported lost") << "consume points card"
                                       << "备注 = '此卡已挂失！'"
                                       << "注意此卡已挂失！不可以消费";
        QTest::newRow("lost before exchange") << "exchange"
                                              << "备注 = '此卡已挂失！'"
                                              << "注意！此卡已挂失！不可以兑换！";
    }
    void aChangeMadeMeanwhileCanRefuse() {
        QFETCH(QString, action);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        MainWindowFixture f;
        QVERIFY(f.ok);
        PreparedAction a = prepare(f, action);
        QVERIFY(f.db()->execute(QStringLiteral("update huiyuanxinxi set ") + meanwhile));
        const QString before = contents(*f.db());
        f.boxes->clear();
        a.run();
        QCOMPARE(f.boxes->lastText(), refusal);
        // A refusal writes nothing to any of the six tables.
        QCOMPARE(contents(*f.db()), before);
    }

    // One damaged page among the members: the list says the database failed
    // and shows no rows, never rows without names.
    void aDamagedMemberPageIsNoBlankList() {
        // Builds a member database large enough that damaging one page in the middle lands inside
        // the member table, then opens the application on it.
        TestProgramDir dir;
        QVERIFY(dir.isValid());
        MessageRecorder boxes;
        FakeClock clock;
        qint64 pages = 0;
        {
            auto db = SqlConnection::open(memberDatabaseFile(), installation().databasePassword);
            QVERIFY(db);
            DbTransaction tx(db);
            TestMember m;
            // With 2000-character addresses, 300 members need many pages, most of them holding
            // member rows.
            m.address = QString(2000, QLatin1Char('a')); // the member table fills most pages
            for (int i = 0; i < 300; ++i) {
                m.card = QString::number(100000 + i);
                QVERIFY(storeMember(*db, m) != 0);
            }
            QVERIFY(tx.commit());
            pages = db->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
        }
        // Enough pages that the middle one holds member data and not only the file's first pages.
        QVERIFY(pages > 10);
        {
            QFile file(memberDatabaseFile());
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Writes 64 bytes into the middle page, counting pages as 16384 bytes each, 4000 bytes
            // into that page.
            QVERIFY(file.seek(pages / 2 * 16384 + 4000));
            QVERIFY(file.write(QByteArray(64, '\x5a')) == 64);
        }
        {
            auto db = SqlConnection::open(memberDatabaseFile(), installation().databasePassword);
            QVERIFY(db);
            // Reading every address must fail; otherwise the damage missed member rows and the
            // rest of the test would prove nothing.
            QVERIFY2(db->scalar(QStringLiteral("select sum(length(联系地址)) from huiyuanxinxi")).failed(),
                     "the damage missed the member table");
        }

        Application app;
        MainWindow& main = app.window();
        app.bringUpFrontDesk();
        main.show();
        auto* list = main.findChild<QTableView*>(QStringLiteral("超级列表框载入会员数据"));
        // The operator scrolls through the list.
        for (int row = 0; row < list->model()->rowCount(); row += 20) {
            list->scrollTo(list->model()->index(row, 0));
            QTest::qWait(1);
        }
        QTRY_VERIFY2(boxes.texts().contains(QStringLiteral("数据库连接失败！")),
                     qPrintable(boxes.texts().join(" / ")));
        // The failure message comes with the member query's title.
        QCOMPARE(boxes.lastTitle(), QStringLiteral("会员查询"));
        // Whatever rows are left must all have text in column 0.
        for (int row = 0; row < list->model()->rowCount(); ++row)
            QVERIFY2(!main.memberListText(row, 0).isEmpty(), qPrintable(QString::number(row)));
    }

    // A window opening while its reads fail one by one: each failure shows
    // the window's message, and no list holds a row without its card number.
    void everyFailingReadAtOpeningIsShown_data() {
        // For each window, the messages any of which counts as showing a failed read while it
        // opens.
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("failures");
        // The load puts the main window's search box back, which searches the members.
        const QStringList counter{QStringLiteral("数据库连接失败"), QStringLiteral("数据库连接失败！")};
        QTest::newRow("consumption") << "consumption" << counter;
        QTest::newRow("exchange") << "exchange" << counter;
        QTest::newRow("recharge") << "recharge" << QStringList{QStringLiteral("数据库连接错误！")};
        QTest::newRow("loss report") << "loss report" << QStringList{QStringLiteral("数据库连接失败！")};
        QTest::newRow("replacement") << "replacement" << QStringList{QStringLiteral("数据库连接失败！")};
        QTest::newRow("return") << "return" << QStringList{QStringLiteral("数据库连接失败！")};
        QTest::newRow("edit") << "edit" << QStringList{QStringLiteral("数据库连接错误！")};
    }
    void everyFailingReadAtOpeningIsShown() {
        QFETCH(QString, window);
        QFETCH(QStringList, failures);
        int statements = 0;
        // Run 0 has no failing statement and counts the opening's statements; runs 1 to that count
        // each fail one of them. The "n == 0" guard runs the loop once before that count is known.
        // If the opening ran no statement the loop stops after run 0 and the last check fails.
        for (int n = 0; n == 0 || n <= statements; ++n) {
            MainWindowFixture f;
            QVERIFY(f.ok);
            TestMember m = member(QStringLiteral("消费卡"), QStringLiteral("100"));
            f.addMember(m);
            f.addConsumption(m.card, 12);
            f.addExchange(m.card, 30);
            f.addRecharge(m.card, m.type, 20);
            // A lost-card row for a card that is no member's, so the loss report's list has a row
            // to read.
            storeLostCard(*f.db(), {.card = QStringLiteral("900"), .day = QStringLiteral("2010-01-01")});
            QVERIFY(f.selectExactMember(m.card));
            f.boxes->clear();
            failNthStatement(n);
            // The windows are built directly, and their lists are collected by kind: tree widgets
            // are read through their items, other views through their models. The replacement and
            // edit windows contribute no list.
            std::unique_ptr<QWidget> w;
            QList<QTreeWidget*> lists;
            QList<QAbstractItemView*> views;
            if (window == QStringLiteral("consumption")) {
                auto* c = new ConsumeWindow(f.main->desk(), f.main.get());
                lists << form(c)->超级列表框1;
                w.reset(c);
            } else if (window == QStringLiteral("exchange")) {
                auto* c = new ExchangeWindow(f.main->desk(), f.main.get());
                lists << form(c)->超级列表框1;
                w.reset(c);
            } else if (window == QStringLiteral("recharge")) {
                auto* c = new RechargeWindow(f.main->desk(), f.main.get());
                lists << form(c)->超级列表框充值记录;
                w.reset(c);
            } else if (window == QStringLiteral("loss report")) {
                auto* c = new ReportLossWindow(f.main.get());
                views << form(c)->超级列表框会员挂失;
                w.reset(c);
            } else if (window == QStringLiteral("replacement")) {
                w = std::make_unique<ReplaceCardWindow>(f.main->desk(), f.main.get());
            } else if (window == QStringLiteral("return")) {
                auto* c = new ReturnCardWindow(f.main->desk(), f.main.get());
                views << form(c)->超级列表框会员退卡;
                w.reset(c);
            } else {
                w = std::make_unique<EditMemberWindow>(f.main->desk(), f.main.get());
            }
            // Counted straight after the window is built, so the count covers only its opening.
            if (n == 0)
                statements = statementsRun();
            failNthStatement(0);
            const QString at = QStringLiteral("statement %1 of %2: ").arg(n).arg(statements);
            if (n == 0) {
                // Without a failing statement, opening shows no message at all.
                QVERIFY2(f.boxes->count() == 0, qPrintable(f.boxes->texts().join(" / ")));
                continue;
            }
            bool told = false;
            // Any one of the window's listed messages is enough.
            for (const QString& failure : failures)
                told = told || f.boxes->texts().contains(failure);
            QVERIFY2(told,
                     qPrintable(at + QStringLiteral("failure not shown: ") + f.boxes->texts().join(" / ")));
            for (QTreeWidget* list : lists)
                for (int row = 0; row < list->topLevelItemCount(); ++row)
                    QVERIFY2(!list->topLevelItem(row)->text(0).isEmpty(),
                             qPrintable(at + QStringLiteral("blank row")));
            for (QAbstractItemView* view : views)
                for (int row = 0; row < view->model()->rowCount(); ++row)
                    QVERIFY2(!view->model()->index(row, 0).data().toString().isEmpty(),
                             qPrintable(at + QStringLiteral("blank row")));
        }
        QVERIFY(statements > 0);
    }

    void everyFailingStatementLeavesAllOrNothing_data() {
        QTest::addColumn<QString>("action");
        // A failed run must show at least one of these; the clean run must show none of them.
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
        // The clean run is the reference: it must run statements, change the tables and show no
        // failure message; its last message is taken as the success text.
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
            // Every run starts from the same tables, otherwise comparing it with the clean run
            // would mean nothing.
            QVERIFY2(o.before == clean.before, qPrintable(at + QStringLiteral("different start")));
            // Either the tables are unchanged or they equal the clean result; anything else is
            // half an action stored.
            const bool none = o.after == o.before;
            QVERIFY2(none || o.after == clean.after,
                     qPrintable(at + QStringLiteral("half an action stored")));
            // Success must show exactly when something was stored: no change with a success
            // message, or a change without one, both fail.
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
