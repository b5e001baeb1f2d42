/*
 * Tests the RechargeWindow for count and stored-value cards. It covers the member panel and the
 * card's record list, and the confirmed recharge that writes card, record and log together and
 * rounds what the card receives. It also covers the refusals for unusable or failing input,
 * refunds from the record list, and the optional SMS notice and its preview. Members are added and
 * selected before the window is built, because the window reads the selection when constructed,
 * and the boxes raised during construction are cleared. Stock is read back from the member table
 * in the column that belongs to the card type.
 */
#include "form.h"
#include "platform/numbertext.h"
#include "platform/ui/recordlist.h"
#include "transactionfixture.h"
#include "transactions/openers.h"
#include "transactions/rechargewindow.h"
#include "uidriver.h"

#include "ui_rechargewindow.h"

#include <QMenu>
#include <QTest>

namespace {

// A count card holding 3 uses; the other fields come from cardMember.
TestMember countMember() {
    TestMember m = cardMember(QStringLiteral("次数卡"));
    m.count = 3;
    return m;
}

// A stored-value card with 40 points and a balance of 10.25, the start for the sums below, e.g.
// 10.25 + 0.5 = 10.75.
TestMember storedValueMember() {
    TestMember m = cardMember(QStringLiteral("消费卡"));
    m.points = 40;
    m.balance = 10.25;
    return m;
}

// Any type other than the count card gets the stored-value member.
TestMember memberOfType(const QString& type) {
    return type == QStringLiteral("次数卡") ? countMember() : storedValueMember();
}

// Member column holding the card's stock: uses for a count card, the stored amount otherwise.
QString stockColumn(const QString& type) {
    return type == QStringLiteral("次数卡") ? QStringLiteral("次数") : QStringLiteral("存储金额");
}

} // namespace

class TestRecharge : public QObject {
    Q_OBJECT

    std::unique_ptr<TransactionFixture> f;

    // Adds the member before opening so the window's panel and record list see it.
    std::unique_ptr<RechargeWindow> openFor(const TestMember& m) {
        f->addMember(m);
        return openExisting(m.card);
    }
    // Selects the card, then builds the window from that selection, clearing the boxes raised
    // while building.
    std::unique_ptr<RechargeWindow> openExisting(const QString& card) {
        if (!f->selectMember(card))
            qWarning("member %s not selected", qUtf8Printable(card));
        auto w = std::make_unique<RechargeWindow>(f->desk(), f->main.get());
        f->boxes->clear();
        return w;
    }
    // Types the input and clicks confirm, which raises the question box first.
    void recharge(RechargeWindow* w, const QString& input) {
        form(w)->编辑框充值金额->setText(input);
        form(w)->按钮充值确定->click();
    }
    double stock(const QString& card, const QString& type) const {
        return f->memberValue(card, stockColumn(type)).toDouble();
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<TransactionFixture>();
        QVERIFY(f->ok);
    }
    void cleanup() { f.reset(); }

    // Panel captions and the record list for each card type; the list text is blue for count cards
    // and red for stored-value cards.
    void panelAndRecordList_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("count card") << "次数卡"
                                    << "当前剩余次数：3次"
                                    << "充值次数："
                                    << "5" << QColor(0, 0, 255);
        QTest::newRow("stored-value card") << "消费卡"
                                           << "当前剩余金额：10.25元"
                                           << "充值金额："
                                           << "50.5" << QColor(255, 0, 0);
    }
    void panelAndRecordList() {
        QFETCH(QString, type);
        QFETCH(QString, current);
        QFETCH(QString, caption);
        QFETCH(QString, amount);
        QFETCH(QColor, colour);
        // The window's card is 100, card 1001 begins with the same digits, and a third card has
        // records too, so the list must match the card exactly.
        TestMember m = memberOfType(type);
        m.card = QStringLiteral("100");
        f->addMember(memberOfType(type)); // another card, records of its own
        f->addRecharge(memberOfType(type).card, type, 99);
        TestMember other = m;
        other.card = QStringLiteral("1001");
        f->addMember(other);
        f->addRecharge(QStringLiteral("1001"), type, 77);
        // Only this record belongs to card 100; its id is expected in the hidden column.
        const qint64 id = f->addRecharge(QStringLiteral("100"), type, parseNumber(amount));
        f->addMember(m);
        // Different ID numbers on 100 and 1001 show which member row the panel read.
        f->db()->execute(QStringLiteral("update huiyuanxinxi set 证件号码 = '350200' where 卡号 = '1001'"));
        f->db()->execute(QStringLiteral("update huiyuanxinxi set 证件号码 = '350100' where 卡号 = '100'"));
        QVERIFY(f->selectMember(QStringLiteral("100")));
        auto w = openExisting(QStringLiteral("100"));
        QCOMPARE(w->windowTitle(), QStringLiteral("会员充值"));
        QCOMPARE(form(w)->透明标签会员充值卡号->text(), QStringLiteral("卡号：100"));
        QCOMPARE(form(w)->透明标签会员充值卡类型->text(), QStringLiteral("卡类型：") + type);
        QCOMPARE(form(w)->透明标签会员充值当前金额->text(), current);
        QCOMPARE(form(w)->透明标签会员充值卡姓名->text(), QStringLiteral("姓名：") + m.name);
        QCOMPARE(form(w)->透明标签会员充值卡电话->text(), QStringLiteral("电话：13800138000"));
        QCOMPARE(form(w)->透明标签会员充值卡证件号码->text(), QStringLiteral("证件号码：350100"));
        QCOMPARE(form(w)->透明标签充值类型->text(), caption);
        // The name label is plain text, so a name is never read as markup.
        QCOMPARE(form(w)->透明标签会员充值卡姓名->textFormat(), Qt::PlainText);
        QVERIFY(!form(w)->分组框充值时发送短息->isVisible());

        RecordList* list = form(w)->超级列表框充值记录;
        QCOMPARE(list->columnCount(), 5);
        QStringList titles;
        for (int c = 0; c < 5; ++c)
            titles << list->headerItem()->text(c);
        QCOMPARE(titles, (QStringList{"卡号", "姓名", "充值数额", "充值时间", "id"}));
        QCOMPARE(list->columnWidth(0), 120);
        // The time column is at least 102 wide and wider than a long date.
        QVERIFY(list->columnWidth(3) >= 102);
        QVERIFY(list->columnWidth(3) >
                list->fontMetrics().horizontalAdvance(QStringLiteral("2010年12月25日")));
        QVERIFY(list->isColumnHidden(4));
        // Of the three cards' records only card 100's is listed.
        QCOMPARE(list->topLevelItemCount(), 1);
        QStringList row;
        for (int c = 0; c < 5; ++c)
            row << list->topLevelItem(0)->text(c);
        QCOMPARE(row, (QStringList{"100", "张三", amount, "2010年1月4日", QString::number(id)}));
        QCOMPARE(list->palette().color(QPalette::Text), colour);
    }

    // Rows give the typed input, the stock afterwards, the value recorded, and the question and
    // log texts.
    void rechargeAddsToTheCard_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<double>("after");
        QTest::addColumn<double>("recorded");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("log");
        QTest::newRow("count 3 + 5") << "次数卡"
                                     << "5" << 8.0 << 5.0 << "确定充值次数为：5次吗？"
                                     << "次数卡充值：充值卡号：CS0001 充值次数：5次";
        QTest::newRow("money 10.25 + 0.5") << "消费卡"
                                           << "0.5" << 10.75 << 0.5 << "确定充值金额为：0.5元吗？"
                                           << "消费卡充值：充值卡号：XF0001 充值金额：0.5元";
        // An input that needs no rounding keeps its typed form, 50.00, in the question and the
        // log.
        QTest::newRow("money typed with zeros") << "消费卡"
                                                << "50.00" << 60.25 << 50.0 << "确定充值金额为：50.00元吗？"
                                                << "消费卡充值：充值卡号：XF0001 充值金额：50.00元";
        // The card keeps whole uses and cents; the record and the texts keep
        // what it received.
        QTest::newRow("5.5 uses on 3") << "次数卡"
                                       << "5.5" << 9.0 << 6.0 << "确定充值次数为：6次吗？"
                                       << "次数卡充值：充值卡号：CS0001 充值次数：6次";
        // 5.4 rounds down to 5, 3 + 5 = 8, while 5.5 above rounds up to 6, 3 + 6 = 9.
        QTest::newRow("5.4 uses on 3") << "次数卡"
                                       << "5.4" << 8.0 << 5.0 << "确定充值次数为：5次吗？"
                                       << "次数卡充值：充值卡号：CS0001 充值次数：5次";
        // Money rounds to cents: 0.005 → 0.01, 10.25 + 0.01 = 10.26.
        QTest::newRow("half a cent") << "消费卡"
                                     << "0.005" << 10.26 << 0.01 << "确定充值金额为：0.01元吗？"
                                     << "消费卡充值：充值卡号：XF0001 充值金额：0.01元";
    }
    void rechargeAddsToTheCard() {
        QFETCH(QString, type);
        QFETCH(QString, input);
        QFETCH(double, after);
        QFETCH(double, recorded);
        QFETCH(QString, question);
        QFETCH(QString, log);
        TestMember m = memberOfType(type);
        m.remark = QStringLiteral("此卡已挂失！"); // recharged like any other card
        // An expiry in the past does not stop the recharge either, and it stays unchanged.
        m.expiry = QStringLiteral("2009-01-01");
        auto w = openFor(m);
        recharge(w.get(), input);
        QCOMPARE(f->boxes->texts(),
                 (QStringList{question, QStringLiteral("卡号：") + m.card + "充值成功！"}));
        for (const MessageRequest& box : f->boxes->boxes())
            QCOMPARE(box.title, QStringLiteral("会员充值"));
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Question);
        QCOMPARE(f->boxes->boxes()[0].buttons, MsgButton::Ok | MsgButton::Cancel);
        QCOMPARE(f->boxes->boxes()[1].icon, MsgIcon::Information);
        QCOMPARE(stock(m.card, type), after);
        QCOMPARE(f->memberValue(m.card, "到期时间").toString(), QStringLiteral("2009-01-01"));
        // A recharge is no consumption: the last-consumption time stays empty.
        QVERIFY(f->memberValue(m.card, "最后一次消费时间").isNull());

        const bool count = type == QStringLiteral("次数卡");
        // The record stores card, type, name and the day of the recharge.
        QCOMPARE(
            f->db()
                ->scalar("select 充值卡号 || '|' || 充值卡类型 || '|' || 充值卡姓名 || '|' || 充值时间 from "
                         "chongzhijilu")
                .toString(),
            m.card + "|" + type + "|" + m.name + "|2010-01-05");
        // The value goes to the column of the card type, and the other column is 0.
        QCOMPARE(
            f->db()
                ->scalar(count ? "select 充值次数 from chongzhijilu" : "select 充值金额 from chongzhijilu")
                .toDouble(),
            recorded);
        QCOMPARE(
            f->db()
                ->scalar(count ? "select 充值金额 from chongzhijilu" : "select 充值次数 from chongzhijilu")
                .toDouble(),
            0.0);
        QCOMPARE(f->logTexts(), QStringList{log});
        // A successful recharge clears the input.
        QVERIFY(form(w)->编辑框充值金额->text().isEmpty());
        QCOMPARE(form(w)->超级列表框充值记录->topLevelItemCount(), 1);
        // The list shows the recorded value formatted by numberText.
        QCOMPARE(form(w)->超级列表框充值记录->topLevelItem(0)->text(2), numberText(recorded));

        // Its refund puts the card back where it was.
        selectRow(form(w)->超级列表框充值记录, 0);
        w->refundRecharge();
        // After the refund the stock is back at the member's start: 3 uses or 10.25.
        QCOMPARE(stock(m.card, type), count ? m.count : m.balance);
        QCOMPARE(f->rows("chongzhijilu"), 0);
    }

    // Each unusable input is tried on both card types, plus two inputs that round to zero: 0.3
    // uses and 0.004 money.
    void nothingToRecharge_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        for (const char* input : {"", "   ", "0", "-5", "abc"}) {
            QTest::addRow("count '%s'", input) << "次数卡" << input << "请输入充值次数！";
            QTest::addRow("money '%s'", input) << "消费卡" << input << "请输入充值金额！";
        }
        QTest::newRow("count rounds to nothing") << "次数卡"
                                                 << "0.3"
                                                 << "请输入充值次数！";
        QTest::newRow("money rounds to nothing") << "消费卡"
                                                 << "0.004"
                                                 << "请输入充值金额！";
    }
    void nothingToRecharge() {
        QFETCH(QString, type);
        QFETCH(QString, input);
        QFETCH(QString, text);
        const TestMember m = memberOfType(type);
        auto w = openFor(m);
        recharge(w.get(), input);
        QCOMPARE(f->boxes->texts(), QStringList{text});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("会员充值"));
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Information);
        // Refused input leaves the stock, the record table and the log untouched.
        QCOMPARE(stock(m.card, type), type == QStringLiteral("次数卡") ? m.count : m.balance);
        QCOMPARE(f->rows("chongzhijilu"), 0);
        QVERIFY(f->logTexts().isEmpty());
    }

    // Cancelling at the question stops before any write: only the question box appears and the
    // card keeps 3 uses.
    void cancelAtTheQuestionWritesNothing() {
        auto w = openFor(countMember());
        f->boxes->answer(MsgButton::Cancel);
        recharge(w.get(), QStringLiteral("5"));
        QCOMPARE(f->boxes->count(), 1);
        QCOMPARE(stock("CS0001", "次数卡"), 3.0);
        QCOMPARE(f->rows("chongzhijilu"), 0);
    }

    // Each trigger makes one of the recharge's three writes fail.
    void failedRechargeRollsBack_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("record") << "before insert on chongzhijilu";
        QTest::newRow("log row") << "before insert on caozuojilu";
        QTest::newRow("member row") << "before update on huiyuanxinxi";
    }
    void failedRechargeRollsBack() {
        QFETCH(QString, trigger);
        f->switchOnGatewayA();
        // A notice is switched on to show that a failed recharge sends none.
        setFlag(Settings::NotifyStoredValueCardRecharge, true);
        auto w = openFor(storedValueMember());
        QVERIFY(f->failOn(trigger));
        recharge(w.get(), QStringLiteral("50"));
        // The failure box follows the question, and all writes are rolled back: the balance stays
        // 10.25, with no record and no log.
        QCOMPARE(f->boxes->texts(), (QStringList{"确定充值金额为：50元吗？", "数据库连接错误！"}));
        QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(stock("XF0001", "消费卡"), 10.25);
        QCOMPARE(f->rows("chongzhijilu"), 0);
        QVERIFY(f->logTexts().isEmpty());
        QCOMPARE(f->gatewayA->requestCount(), 0);
        // The input is kept after a failure, unlike after success.
        QCOMPARE(form(w)->编辑框充值金额->text(), QStringLiteral("50"));
    }

    // A refund takes the record's value off the card even past zero: 30 − 50 = −20; 15 − 10 = 5.
    void refundTakesTheRecordBack_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("after");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("log");
        QTest::newRow("50 on a balance of 30")
            << "消费卡" << 30.0 << 50.0 << -20.0 << "成功删除此项充值记录！\r\n扣除消费卡金额：50元"
            << "删除充值记录：扣除消费卡卡：XF0001金额：50元";
        QTest::newRow("10 uses of 15")
            << "次数卡" << 15.0 << 10.0 << 5.0 << "成功删除此项充值记录！\r\n扣除会员次卡次数：10次"
            << "删除充值记录：扣除次数卡：CS0001次数：10次";
    }
    void refundTakesTheRecordBack() {
        QFETCH(QString, type);
        QFETCH(double, start);
        QFETCH(double, value);
        QFETCH(double, after);
        QFETCH(QString, message);
        QFETCH(QString, log);
        TestMember m = memberOfType(type);
        m.balance = type == QStringLiteral("消费卡") ? start : 0;
        m.count = type == QStringLiteral("次数卡") ? start : 0;
        // Two records; the refund picks row 1, the one holding value, and the other record stays.
        f->addRecharge(m.card, type, 1);
        f->addRecharge(m.card, type, value);
        auto w = openFor(m);
        selectRow(form(w)->超级列表框充值记录, 1);
        w->refundRecharge();
        QCOMPARE(f->boxes->texts(), (QStringList{"确定删除此项记录吗？", message}));
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Question);
        QCOMPARE(f->boxes->boxes()[1].icon, MsgIcon::Information);
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("会员充值"));
        QCOMPARE(stock(m.card, type), after);
        QCOMPARE(f->rows("chongzhijilu"), 1);
        QCOMPARE(f->logTexts(), QStringList{log});
        QCOMPARE(form(w)->超级列表框充值记录->topLevelItemCount(), 1);
        // The panel's current stock is refreshed after the refund.
        QVERIFY(form(w)->透明标签会员充值当前金额->text().contains(numberText(after)));
    }

    // A failing delete or log insert during a refund; the stored-value message names its card
    // type.
    void failedRefundChangesNothing_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("text");
        QTest::newRow("count, delete") << "次数卡"
                                       << "before delete on chongzhijilu"
                                       << "删除此卡会员充值信息失败！";
        QTest::newRow("money, delete") << "消费卡"
                                       << "before delete on chongzhijilu"
                                       << "删除消费卡会员充值信息失败！";
        QTest::newRow("money, log row") << "消费卡"
                                        << "before insert on caozuojilu"
                                        << "删除消费卡会员充值信息失败！";
    }
    void failedRefundChangesNothing() {
        QFETCH(QString, type);
        QFETCH(QString, trigger);
        QFETCH(QString, text);
        const TestMember m = memberOfType(type);
        f->addRecharge(m.card, type, 2);
        auto w = openFor(m);
        QVERIFY(f->failOn(trigger));
        selectRow(form(w)->超级列表框充值记录, 0);
        w->refundRecharge();
        QCOMPARE(f->boxes->texts(), (QStringList{"确定删除此项记录吗？", text}));
        // The failure box uses the information icon, unlike the recharge failure's warning.
        QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Information);
        // Nothing of the refund remains: stock, records and log are as before.
        QCOMPARE(stock(m.card, type), type == QStringLiteral("次数卡") ? m.count : m.balance);
        QCOMPARE(f->rows("chongzhijilu"), 1);
        QVERIFY(f->logTexts().isEmpty());
    }

    // Rewriting the listed row's hidden id to another card's record points the refund at it; the
    // window refuses and both records stay.
    void refundOfAnotherCardsRecordIsRefused() {
        f->addMember([] {
            TestMember o = countMember();
            o.card = QStringLiteral("1001");
            return o;
        }());
        const qint64 foreign = f->addRecharge(QStringLiteral("1001"), QStringLiteral("次数卡"), 2);
        TestMember m = countMember();
        m.card = QStringLiteral("100");
        f->addRecharge(QStringLiteral("100"), QStringLiteral("次数卡"), 1);
        auto w = openFor(m);
        // Column 4 holds the record id the refund acts on.
        form(w)->超级列表框充值记录->topLevelItem(0)->setText(4, QString::number(foreign));
        selectRow(form(w)->超级列表框充值记录, 0);
        w->refundRecharge();
        QCOMPARE(f->boxes->lastText(), QStringLiteral("删除此卡会员充值信息失败！"));
        // Card 100 keeps its 3 uses.
        QCOMPARE(stock("100", "次数卡"), 3.0);
        QCOMPARE(f->rows("chongzhijilu"), 2);
    }

    // The record menu opens only with a row selected; without one a message is shown instead.
    void rightClickWithoutSelection() {
        f->addRecharge(QStringLiteral("XF0001"), QStringLiteral("消费卡"), 2);
        auto w = openFor(storedValueMember());
        w->show();
        auto* menu = w->findChild<QMenu*>(QStringLiteral("充值记录"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("充值退款"));
        // Asks the list for its record menu as a right click at that point would.
        form(w)->超级列表框充值记录->requestRecordMenu(QPoint(5, 5));
        QCOMPARE(f->boxes->texts(), QStringList{"请选中消费记录！"});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("会员充值"));
        QVERIFY(!menu->isVisible());
        selectRow(form(w)->超级列表框充值记录, 0);
        form(w)->超级列表框充值记录->requestRecordMenu(QPoint(5, 5));
        QVERIFY(menu->isVisible());
    }

    // No pause before a recharge notice; the text states the new count.
    void noticeGoesOutWithoutAPause() {
        f->switchOnGatewayA();
        // Only the count-card recharge switch is on, with 5 uses held: 5 + 10 = 15 in the text.
        setFlag(Settings::NotifyCountCardRecharge, true);
        f->gatewayA->enqueue("2010-01-05 10:00:00 1");
        TestMember m = countMember();
        m.count = 5;
        auto w = openFor(m);
        recharge(w.get(), QStringLiteral("10"));
        QVERIFY(f->clock->pauses.isEmpty());
        QCOMPARE(f->gatewayA->requestCount(), 1);
        const QString text =
            QStringLiteral("尊敬的会员：王五您好！您于2010年1月5日充值次数：10次，剩余可用次数：15次。");
        QCOMPARE(FakeGateway::queryValue(f->gatewayA->lastTarget(), QStringLiteral("content")), text);
        QCOMPARE(f->boxes->lastText(), QStringLiteral("会员充值短信已成功发送"));
        // The indicator is hidden again once the notice is sent.
        QVERIFY(!form(w)->图片框充值发送状态->isVisible());
        QCOMPARE(form(w)->透明标签充值发送短信状态->text(), QStringLiteral("2010-01-05 10:00:00 1"));
    }

    // The notice states the rounded value: 5.5 → 6 uses, 3 + 6 = 9 left.
    void noticeStatesWhatTheCardReceived() {
        f->switchOnGatewayA();
        setFlag(Settings::NotifyCountCardRecharge, true);
        f->gatewayA->enqueue("2010-01-05 10:00:00 1");
        auto w = openFor(countMember());
        recharge(w.get(), QStringLiteral("5.5"));
        QCOMPARE(FakeGateway::queryValue(f->gatewayA->lastTarget(), QStringLiteral("content")),
                 QStringLiteral("尊敬的会员：王五您好！您于2010年1月5日充值次数：6次，剩余可用次数：9次。"));
    }

    // Preview texts: 3 + 10 = 13 uses; 10.25 + 50.00 = 60.25, with the recharge kept as typed.
    void preview_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::newRow("count card")
            << "次数卡"
            << "10"
            << "尊敬的会员：王五您好！您于2010年1月5日充值次数：10次，剩余可用次数：13次。";
        QTest::newRow("stored-value card")
            << "消费卡"
            << "50.00"
            << "尊敬的会员：李四您好！您于2010年1月5日充值金额：50.00元，剩余可用金额：60.25元。";
    }
    void preview() {
        QFETCH(QString, type);
        QFETCH(QString, input);
        QFETCH(QString, text);
        auto w = openFor(memberOfType(type));
        w->show();
        // Previewing without input warns and keeps the group hidden.
        form(w)->按钮预览短信->click();
        QCOMPARE(f->boxes->texts(), QStringList{"请输入充值金额后预览"});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("会员充值"));
        QVERIFY(!form(w)->分组框充值时发送短息->isVisible());
        form(w)->编辑框充值金额->setText(input);
        form(w)->按钮预览短信->click();
        QVERIFY(form(w)->分组框充值时发送短息->isVisible());
        QCOMPARE(form(w)->编辑框充值时短信发送内容->toPlainText(), text);
        form(w)->关闭充值时短信预览->click();
        QVERIFY(!form(w)->分组框充值时发送短息->isVisible());
    }

    // Cancel closes the window without any box.
    void cancelClosesTheWindow() {
        auto w = openFor(countMember());
        w->show();
        form(w)->按钮充值取消->click();
        QVERIFY(!w->isVisible());
        QVERIFY(f->boxes->texts().isEmpty());
    }

    // The opener shows a window built from the selected member; the callback reads its snapshot
    // and checks modality while it is shown, then closes it, and the card is compared after the
    // opener returns.
    void openerShowsTheDialogModally() {
        f->addMember(countMember());
        QVERIFY(f->selectMember(QStringLiteral("CS0001")));
        QString card;
        whenShown<RechargeWindow>([&](RechargeWindow* w) {
            card = w->snapshot().cardNumber;
            QVERIFY(w->isModal());
            w->close();
        });
        openRechargeWindow(f->desk(), f->main.get());
        QCOMPARE(card, QStringLiteral("CS0001"));
    }

    // Saves a picture of each window type with a long card number, a long name, a large amount and
    // a later date, values that stretch the panel and list widths.
    void screenshots_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("count card") << "次数卡"
                                    << "/tmp/recharge_count.png";
        QTest::newRow("stored-value card") << "消费卡"
                                           << "/tmp/recharge_storedvalue.png";
    }
    void screenshots() {
        QFETCH(QString, type);
        QFETCH(QString, file);
        TestMember m = memberOfType(type);
        m.card = QStringLiteral("20100105000123");
        m.name = QStringLiteral("欧阳明月");
        f->addRecharge(m.card, type, 12345.67);
        f->addRecharge(m.card, type, 50, QStringLiteral("2010-12-25"));
        auto w = openFor(m);
        form(w)->编辑框充值金额->setText(QStringLiteral("100"));
        w->show();
        // Waits until the window is exposed so grab captures painted content.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->grab().save(file));
    }
};

QTEST_MAIN(TestRecharge)
#include "tst_recharge.moc"
