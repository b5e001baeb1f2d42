/*
 * Tests for the consume window's record list and its undo of a consumption (退货), driven against a
 * TransactionFixture that init creates anew for each test and cleanup drops. Each test seeds
 * members and records through the fixture, opens a ConsumeWindow for one card, works the form's
 * widgets or calls undoConsumption, and then checks the fixture's recorded message boxes, member
 * columns, table row counts and log texts. The fixture's boxes collect every message shown, so
 * helpers clear them before the step under test. The points rate is set to 10 before each test,
 * and the expected point figures follow from that rate.
 */
#include "form.h"
#include "platform/numbertext.h"
#include "platform/ui/recordlist.h"
#include "transactionfixture.h"
#include "transactions/consumewindow.h"

#include "ui_consumewindow.h"

#include <QMenu>
#include <QTest>

namespace {

// Builds a member with 40 points; only a 消费卡 starts with a balance (100) and only a 次数卡 with uses
// (7), so each undo test can compare every column against these starting values.
TestMember memberOfType(const QString& type, const QString& card) {
    TestMember m;
    m.card = card;
    m.type = type;
    m.points = 40;
    m.balance = type == QStringLiteral("消费卡") ? 100 : 0;
    m.count = type == QStringLiteral("次数卡") ? 7 : 0;
    return m;
}

// Collects every column of one row, the hidden ID and bonus columns included.
QStringList rowTexts(const RecordList* list, int row) {
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->topLevelItem(row)->text(c);
    return out;
}

// Reads only the first three headers, the columns that stay visible.
QStringList headerTitles(const RecordList* list) {
    QStringList out;
    for (int c = 0; c < 3; ++c)
        out << list->headerItem()->text(c);
    return out;
}

} // namespace

class TestConsumeUndo : public QObject {
    Q_OBJECT

    std::unique_ptr<TransactionFixture> f;

    // Adds the member first, so the window reads it when it opens.
    std::unique_ptr<ConsumeWindow> openFor(const TestMember& m) {
        f->addMember(m);
        return reopen(m.card);
    }
    // A failed selection only warns, so a later comparison reports the problem instead of this
    // helper. Boxes shown while the window is being built are cleared, so tests count only their
    // own messages.
    std::unique_ptr<ConsumeWindow> reopen(const QString& card) {
        if (!f->selectMember(card))
            qWarning("member %s not selected", qUtf8Printable(card));
        auto w = std::make_unique<ConsumeWindow>(f->desk(), f->main.get());
        f->boxes->clear();
        return w;
    }
    // Undoes the list's row through its menu item, answering the question with OK.
    void undoRow(ConsumeWindow* w, int row) {
        // Clearing the boxes after the selection leaves exactly the undo's question and result to
        // check.
        selectRow(form(w)->超级列表框1, row);
        f->boxes->clear();
        w->undoConsumption();
    }

private Q_SLOTS:
    // Each test gets an empty fixture; the rate of 10 is why an amount of 26 or 30.5 puts on 3
    // points in the expected texts.
    void init() {
        f = std::make_unique<TransactionFixture>();
        QVERIFY(f->ok);
        writeSetting(Settings::PointsRate, QStringLiteral("10"));
    }
    void cleanup() { f.reset(); }

    // Each card sees only its own records, also when its number is part of
    // another card's number.
    void recordViewsListTheMembersOwnRecords() {
        // Card 1001 has 100 as its prefix, so any loose match on the card number would let these
        // records into card 100's views.
        f->addMember(memberOfType(QStringLiteral("积分卡"), QStringLiteral("1001")));
        f->addConsumption(QStringLiteral("1001"), 77);
        f->addExchange(QStringLiteral("1001"), 99);
        // Records for card 100 are written before the member itself exists; openFor adds it below.
        // The returned ID is expected later in hidden column 3.
        const qint64 first = f->addConsumption(QStringLiteral("100"), 1000, 0, QStringLiteral("电视"),
                                               QStringLiteral("5"), 100, 5);
        f->addConsumption(QStringLiteral("100"), 234.5, 0, QStringLiteral("可乐"), {}, 23, 0,
                          QStringLiteral("2010-01-05"));
        f->addExchange(QStringLiteral("100"), 100.5, QStringLiteral("杯子100分"));
        f->addExchange(QStringLiteral("100"), 49.5, QStringLiteral("毛巾"));
        auto w = openFor(memberOfType(QStringLiteral("积分卡"), QStringLiteral("100")));
        RecordList* list = form(w)->超级列表框1;

        // Five columns: time, amount and goods are visible, and ID and bonus are hidden.
        QCOMPARE(list->columnCount(), 5);
        // At least as laid out, and wide enough for any day.
        QVERIFY(list->columnWidth(0) >= 100);
        QVERIFY(list->columnWidth(0) >
                list->fontMetrics().horizontalAdvance(QStringLiteral("2010年12月25日")));
        QCOMPARE(list->columnWidth(1), 80);
        QCOMPARE(list->columnWidth(2), 260);
        QVERIFY(list->isColumnHidden(3));
        QVERIFY(list->isColumnHidden(4));
        QCOMPARE(list->headerItem()->text(3), QStringLiteral("编号"));
        QCOMPARE(list->headerItem()->text(4), QStringLiteral("赠送积分"));

        QCOMPARE(headerTitles(list), (QStringList{"消费时间", "消费金额", "购买商品"}));
        QCOMPARE(list->topLevelItemCount(), 2);
        // Hidden column 3 carries the record ID and column 4 carries the bonus.
        QCOMPARE(rowTexts(list, 0),
                 (QStringList{"2010年1月4日", "1000", "电视", QString::number(first), "5"}));
        QCOMPARE(rowTexts(list, 1).mid(0, 3), (QStringList{"2010年1月5日", "234.5", "可乐"}));
        QCOMPARE(form(w)->状态条1->part(0), QStringLiteral("当前共有消费记录：2条"));
        // 1000 + 234.5 gives 1,234.50, with grouping and two decimals.
        QCOMPARE(form(w)->状态条1->part(1), QStringLiteral("共计消费金额：1,234.50元"));
        QCOMPARE(form(w)->按钮查看兑换信息->text(), QStringLiteral("查看兑换信息"));
        QCOMPARE(form(w)->分组框3->title(), QStringLiteral("消费信息"));
        // The consumption view is shown in red and the exchange view in blue.
        QCOMPARE(form(w)->分组框3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(list->palette().color(QPalette::Text), QColor(255, 0, 0));

        // The same button toggles the list between exchange and consumption records and changes
        // its own caption.
        form(w)->按钮查看兑换信息->click();
        QCOMPARE(headerTitles(list), (QStringList{"兑换时间", "兑换积分", "兑换礼品"}));
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(rowTexts(list, 0).mid(0, 3), (QStringList{"2010年1月4日", "100.5", "杯子100分"}));
        // Exchange rows leave the bonus column empty.
        QVERIFY(rowTexts(list, 0)[4].isEmpty());
        QCOMPARE(form(w)->状态条1->part(0), QStringLiteral("当前共有兑换记录：2条"));
        // 100.5 + 49.5 gives 150.0, with one decimal.
        QCOMPARE(form(w)->状态条1->part(1), QStringLiteral("共计兑换积分：150.0分"));
        QCOMPARE(form(w)->按钮查看兑换信息->text(), QStringLiteral("查看消费信息"));
        QCOMPARE(form(w)->分组框3->title(), QStringLiteral("兑换信息"));
        QCOMPARE(form(w)->分组框3->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(list->palette().color(QPalette::Text), QColor(0, 0, 255));

        form(w)->按钮查看兑换信息->click();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(form(w)->按钮查看兑换信息->text(), QStringLiteral("查看兑换信息"));
        // Toggling both ways shows no message box.
        QVERIFY(f->boxes->texts().isEmpty());
    }

    void emptyLists_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("total");
        QTest::newRow("points card") << "积分卡" << QStringList{"消费时间", "消费金额", "购买商品"}
                                     << "共计消费金额：0.00元";
        QTest::newRow("count card") << "次数卡" << QStringList{"消费时间", "消费次数", "消费信息"}
                                    << "共计消费次数：0次";
    }
    // With no records, the headers and totals still follow the card type; part 0 reads 消费记录 for
    // both types.
    void emptyLists() {
        QFETCH(QString, type);
        QFETCH(QStringList, titles);
        QFETCH(QString, total);
        auto w = openFor(memberOfType(type, QStringLiteral("100")));
        QCOMPARE(form(w)->超级列表框1->topLevelItemCount(), 0);
        QCOMPARE(headerTitles(form(w)->超级列表框1), titles);
        QCOMPARE(form(w)->状态条1->part(0), QStringLiteral("当前共有消费记录：0条"));
        QCOMPARE(form(w)->状态条1->part(1), total);
    }

    // A consumption through the window and its undo: the card is back where
    // it was, with the texts of its case.
    void undoTakesBackWhatTheConsumptionPutOn_data() {
        // Each row consumes through the form, then undoes it, and expects the confirmation text,
        // the result text, the result title and the log line for that case.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("log");
        QTest::newRow("points card with bonus")
            << "积分卡"
            << "26"
            << "5" << false << "确定要退货吗？"
            << "成功扣除积分：3分\r\n扣除赠送积分：5分\r\n共计扣除积分：8分\r\n积分卡扣除积分成功！"
            << "积分卡退货成功"
            << "删除积分卡消费记录：删除卡号：100消费记录 积分减少：8分";
        QTest::newRow("points card without bonus")
            << "积分卡"
            << "26"
            << "" << false << "确定要退货吗？"
            << "积分卡成功扣除积分：3分"
            << "会员消费"
            << "删除积分卡消费记录：删除卡号：100消费记录 积分减少：3分";
        QTest::newRow("stored value, points and bonus")
            << "消费卡"
            << "30.5"
            << "5" << true << "确实要退货吗？"
            << "消费卡金额增加：30.5元\r\n扣除积分：3分\r\n扣除赠送积分：5分\r\n消费卡退货成功！"
            << "消费卡退货成功"
            << "删除消费卡消费记录：删除卡号：100消费记录 金额增加：30.5元 积分减少：3分 扣除赠送积分：5分";
        QTest::newRow("stored value, points without bonus")
            << "消费卡"
            << "30.5"
            << "" << true << "确实要退货吗？"
            << "消费卡金额增加30.5元\r\n扣除积分：3分"
            << "会员消费"
            << "删除消费卡消费记录：删除卡号：100消费记录 金额增加：30.5元 积分减少：3分";
        // The bonus was only recorded: no points were credited, none go back.
        QTest::newRow("stored value, not ticked, bonus typed")
            << "消费卡"
            << "30.5"
            << "5" << false << "确实要退货吗？"
            << "消费卡金额增加：30.5元\r\n消费卡退货成功"
            << "会员消费"
            << "删除消费卡消费记录：删除卡号：100消费记录 金额增加：30.5元";
        QTest::newRow("count card, 2 uses of 7") << "次数卡"
                                                 << "2"
                                                 << "" << false << "确实要退货吗？"
                                                 << "次数卡增加次数：2次\r\n次数卡退货成功！"
                                                 << "会员消费"
                                                 << "删除次数卡消费记录：删除卡号：100消费记录 次数增加：2次";
    }
    void undoTakesBackWhatTheConsumptionPutOn() {
        QFETCH(QString, type);
        QFETCH(QString, input);
        QFETCH(QString, bonus);
        QFETCH(bool, ticked);
        QFETCH(QString, question);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QString, log);
        const TestMember m = memberOfType(type, QStringLiteral("100"));
        auto w = openFor(m);
        form(w)->编辑框输入金额->setText(input);
        form(w)->编辑框赠送积分->setText(bonus);
        // For a 消费卡 the tick decides whether points are credited: the unticked row's message and
        // log name no points.
        form(w)->选择框是否积分->setChecked(ticked);
        form(w)->编辑框输入密码->setText(QStringLiteral("123"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->rows("xiaofeijilu"), 1);
        QCOMPARE(form(w)->超级列表框1->topLevelItemCount(), 1);
        // A count card starts at 7 uses; consuming 2 leaves 5 before the undo.
        if (type == QStringLiteral("次数卡"))
            QCOMPARE(f->memberValue("100", "次数").toDouble(), 5.0);

        undoRow(w.get(), 0);
        // Exactly two boxes are expected: the question, then the result.
        QCOMPARE(f->boxes->texts(), (QStringList{question, message}));
        QCOMPARE(f->boxes->boxes()[0].title, QStringLiteral("警告"));
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Question);
        QCOMPARE(f->boxes->boxes()[0].buttons, MsgButton::Ok | MsgButton::Cancel);
        QCOMPARE(f->boxes->boxes()[1].title, title);
        QCOMPARE(f->boxes->boxes()[1].icon, MsgIcon::Information);

        // The undo brings all three balances back to the starting values from memberOfType.
        QCOMPARE(f->memberValue("100", "积分").toDouble(), m.points);
        QCOMPARE(f->memberValue("100", "存储金额").toDouble(), m.balance);
        QCOMPARE(f->memberValue("100", "次数").toDouble(), m.count);
        QCOMPARE(f->rows("xiaofeijilu"), 0);
        // Two log rows remain: one from the consumption and one from the undo.
        QCOMPARE(f->logTexts().size(), 2);
        QCOMPARE(f->logTexts().last(), log);
        // The undo leaves the last use as the consumption wrote it.
        QCOMPARE(f->memberValue("100", "最后一次消费时间").toString(), QStringLiteral("2010-01-05"));

        // Reloaded: empty list, restored panel.
        QCOMPARE(form(w)->超级列表框1->topLevelItemCount(), 0);
        // The window reloads after the undo, so both the list and the member snapshot show the
        // restored state.
        QCOMPARE(form(w)->状态条1->part(0), QStringLiteral("当前共有消费记录：0条"));
        QCOMPARE(w->snapshot().points, m.points);
        QCOMPARE(w->snapshot().count, m.count);
        QCOMPARE(w->snapshot().balance, m.balance);
    }

    // The points go back as credited, not as the amount or today's rate
    // would give them.
    void undoUsesTheCreditedPoints() {
        // At rate 10, 26 credits 3 points; with the bonus of 5, the member goes from 40 to 48.
        auto w = openFor(memberOfType(QStringLiteral("积分卡"), QStringLiteral("100")));
        form(w)->编辑框输入金额->setText(QStringLiteral("26"));
        form(w)->编辑框赠送积分->setText(QStringLiteral("5"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->memberValue("100", "积分").toDouble(), 48.0);
        w.reset();
        // A changed rate must not change what is taken back: at rate 1, 26 would be 26 points.
        writeSetting(Settings::PointsRate, QStringLiteral("1"));
        // Points spent meanwhile: the undo still takes back exactly 8.
        f->db()->execute(QStringLiteral("update huiyuanxinxi set 积分 = 5 where 卡号 = '100'"));
        w = reopen(QStringLiteral("100"));
        undoRow(w.get(), 0);
        // 5 − 8 = −3. The undo subtracts the 3 credited points plus the 5 bonus points and lets
        // the total fall below zero.
        QCOMPARE(f->memberValue("100", "积分").toDouble(), -3.0);
        QCOMPARE(f->boxes->lastText(),
                 QStringLiteral(
                     "成功扣除积分：3分\r\n扣除赠送积分：5分\r\n共计扣除积分：8分\r\n积分卡扣除积分成功！"));
    }

    void undoReachesOnlyTheMembersOwnRecords() {
        f->addMember(memberOfType(QStringLiteral("消费卡"), QStringLiteral("1001")));
        const qint64 foreign = f->addConsumption(QStringLiteral("1001"), 30);
        f->addConsumption(QStringLiteral("100"), 20);
        auto w = openFor(memberOfType(QStringLiteral("消费卡"), QStringLiteral("100")));
        QCOMPARE(form(w)->超级列表框1->topLevelItemCount(), 1);
        // A row that names another card's record (a list older than the table).
        form(w)->超级列表框1->topLevelItem(0)->setText(3, QString::number(foreign));
        undoRow(w.get(), 0);
        // The foreign record is refused with the general failure text. Both records and both
        // balances stay, and no log row is written.
        QCOMPARE(f->boxes->lastText(), QStringLiteral("退货失败！数据连接错误！"));
        QCOMPARE(f->rows("xiaofeijilu"), 2);
        QCOMPARE(f->memberValue("100", "存储金额").toDouble(), 100.0);
        QCOMPARE(f->memberValue("1001", "存储金额").toDouble(), 100.0);
        QVERIFY(f->logTexts().isEmpty());
    }

    // A failing step undoes nothing: member row, record and log stay, the
    // failure shows and the dialog keeps its state.
    void failedUndoChangesNothing_data() {
        // Each row names the trigger clause for one of the undo's three writes: deleting the
        // record, updating the member and inserting the log.
        QTest::addColumn<QString>("trigger");
        QTest::newRow("record delete") << "before delete on xiaofeijilu";
        QTest::newRow("member row") << "before update on huiyuanxinxi";
        QTest::newRow("log row") << "before insert on caozuojilu";
    }
    void failedUndoChangesNothing() {
        QFETCH(QString, trigger);
        // The record matches what a consumption of 26 at rate 10 writes: 3 points and a bonus of
        // 5, which is why the member starts at 48.
        f->addConsumption(QStringLiteral("100"), 26, 0, QStringLiteral("可乐"), QStringLiteral("5"), 3, 5);
        TestMember m = memberOfType(QStringLiteral("积分卡"), QStringLiteral("100"));
        m.points = 48;
        auto w = openFor(m);
        QVERIFY(f->failOn(trigger));
        undoRow(w.get(), 0);
        // Whichever write fails, the outcome is the same question, the failure text, no changed
        // points, the record still present and no log row.
        QCOMPARE(f->boxes->texts(), (QStringList{"确定要退货吗？", "退货失败！数据连接错误！"}));
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("数据连错误"));
        QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Information);
        QCOMPARE(f->memberValue("100", "积分").toDouble(), 48.0);
        QCOMPARE(f->rows("xiaofeijilu"), 1);
        QVERIFY(f->logTexts().isEmpty());
        QCOMPARE(form(w)->超级列表框1->topLevelItemCount(), 1);
        // The window does not reload on failure, so the row can be undone again.
        QCOMPARE(w->snapshot().points, 48.0);

        // Once the fault is gone the same undo works, once.
        f->db()->execute(QStringLiteral("drop trigger refuse"));
        undoRow(w.get(), 0);
        QCOMPARE(f->memberValue("100", "积分").toDouble(), 40.0);
        QCOMPARE(f->rows("xiaofeijilu"), 0);
    }

    void recordGoneMeanwhileIsNotUndoneAgain() {
        // The record of 2 uses is added directly, so the member's 7 uses were never reduced.
        const qint64 id = f->addConsumption(QStringLiteral("100"), 0, 2);
        auto w = openFor(memberOfType(QStringLiteral("次数卡"), QStringLiteral("100")));
        // The list still shows the row after the record is deleted from the table underneath it.
        f->db()->execute(QStringLiteral("delete from xiaofeijilu where ID = ?"), {id});
        undoRow(w.get(), 0);
        QCOMPARE(f->boxes->lastText(), QStringLiteral("退货失败！数据连接错误！"));
        // The undo finds no record, fails with the general text and adds no uses back.
        QCOMPARE(f->memberValue("100", "次数").toDouble(), 7.0);
        QVERIFY(f->logTexts().isEmpty());
    }

    void cancelUndoesNothing() {
        f->addConsumption(QStringLiteral("100"), 0, 2);
        auto w = openFor(memberOfType(QStringLiteral("次数卡"), QStringLiteral("100")));
        // With Cancel answered, only the question box is shown and nothing is written.
        f->boxes->answer(MsgButton::Cancel);
        undoRow(w.get(), 0);
        QCOMPARE(f->boxes->count(), 1);
        QCOMPARE(f->memberValue("100", "次数").toDouble(), 7.0);
        QCOMPARE(f->rows("xiaofeijilu"), 1);
    }

    // The right click offers "退货" only for a selected consumption record.
    void rightClickOffersTheUndo() {
        f->addConsumption(QStringLiteral("100"), 20);
        f->addExchange(QStringLiteral("100"), 10);
        auto w = openFor(memberOfType(QStringLiteral("积分卡"), QStringLiteral("100")));
        w->show();
        RecordList* list = form(w)->超级列表框1;
        // The menu is found by its object name 记录消费 and holds a single 退货 action.
        auto* menu = w->findChild<QMenu*>(QStringLiteral("记录消费"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("退货"));

        // Without a selected row, the request shows the 提示信息 hint instead of the menu.
        list->requestRecordMenu(QPoint(5, 5));
        QCOMPARE(f->boxes->texts(), QStringList{"请选中消费记录！"});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("提示信息"));
        QVERIFY(!menu->isVisible());

        selectRow(list, 0);
        list->requestRecordMenu(QPoint(5, 5));
        QVERIFY(menu->isVisible());
        menu->hide();

        // The exchange view offers nothing, not even the message.
        form(w)->按钮查看兑换信息->click();
        f->boxes->clear();
        list->requestRecordMenu(QPoint(5, 5));
        QVERIFY(!menu->isVisible());
        selectRow(list, 0);
        list->requestRecordMenu(QPoint(5, 5));
        QVERIFY(!menu->isVisible());
        w->undoConsumption();
        QVERIFY(f->boxes->texts().isEmpty());
        QCOMPARE(f->rows("duihuanjilu"), 1);
        QCOMPARE(f->rows("xiaofeijilu"), 1);
    }

    void screenshot() {
        // Goods texts carry their totals and bonus inline, as a real consumption writes them, so
        // the saved picture shows realistic rows.
        f->addConsumption(QStringLiteral("100"), 1000, 0, QStringLiteral("电视 总计金额：1000元 "), {}, 100,
                          0);
        f->addConsumption(QStringLiteral("100"), 26, 0,
                          QStringLiteral("可乐 可乐  总计金额：26  赠送积分：5分 "), QStringLiteral("5"), 3,
                          5, QStringLiteral("2010-12-25"));
        auto w = openFor(memberOfType(QStringLiteral("积分卡"), QStringLiteral("100")));
        w->show();
        // The window must be exposed before grab, otherwise the saved image may be blank.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->grab().save(QStringLiteral("/tmp/consume_records.png")));
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestConsumeUndo)
#include "tst_consumeundo.moc"
