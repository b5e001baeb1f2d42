/*
 * Tests the SMS notices of member transactions. It covers the composers that build the text for
 * consumption, exchange and recharge, and the lookup of each notice's switch setting. It also
 * follows the whole path through a ConsumeWindow: from the confirm click, through the two-second
 * pause, to the gateways and their replies. Each test gets a fresh TransactionFixture from init,
 * which also sets the points rate to 10, and windows are opened through openFor. The fake gateways
 * are loaded with replies before the click, and the fixture's clock records each pause instead of
 * waiting, except where the test resets it.
 */
#include "form.h"
#include "platform/gbk.h"
#include "services/smsgateway.h"
#include "transactionfixture.h"
#include "transactions/consumewindow.h"
#include "transactions/transactionnotice.h"

#include "ui_consumewindow.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

// Registers the enums with Qt's meta-type system so QTest::addColumn and QFETCH can carry them in
// data tables.
Q_DECLARE_METATYPE(CardType)
Q_DECLARE_METATYPE(TransactionEvent)

namespace {

// The day passed to the composers, matching the date written in kHello.
const QDate kDay(2010, 1, 5);
// Signature appended after the notice body; rows with an empty tail expect the body alone.
const QString kTail = QStringLiteral("【鹭汀】");
const QString kHello = QStringLiteral("尊敬的会员：张三您好！您于2010年1月5日");

// Builds a member on card K0001 with 40 points, 10 uses and a balance of 100, so the expected
// totals below follow from these figures, e.g. 40 + 8 = 48 points after the consumption of 26.
TestMember memberOfType(const QString& type, const QString& phone = QStringLiteral("13800138000")) {
    TestMember m;
    m.card = QStringLiteral("K0001");
    m.type = type;
    m.phone = phone;
    m.points = 40;
    m.count = 10;
    m.balance = 100;
    return m;
}

} // namespace

class TestNotices : public QObject {
    Q_OBJECT

    std::unique_ptr<TransactionFixture> f;

    // Adds the member, selects it, and builds the window from that selection; the boxes are
    // cleared afterwards so each test sees only the messages raised by its own actions. A failed
    // selection only warns, leaving the assertions that follow to report it.
    std::unique_ptr<ConsumeWindow> openFor(const TestMember& m) {
        f->addMember(m);
        if (!f->selectMember(m.card))
            qWarning("member %s not selected", qUtf8Printable(m.card));
        auto w = std::make_unique<ConsumeWindow>(f->desk(), f->main.get());
        f->boxes->clear();
        return w;
    }

    // A points-card consumption of 26 at rate 10 with a notice on GatewayA.
    std::unique_ptr<ConsumeWindow> consumeWithNotice(const QString& phone = QStringLiteral("13800138000")) {
        // Turns GatewayA on, enables the points-card consumption notice and sets the tail before
        // the window opens, and shows the window so visibility checks on its indicator mean
        // something. With rate 10, 26 earns 2.6 rounded to 3, and the bonus 5 makes 8 points.
        f->switchOnGatewayA();
        setFlag(Settings::NotifyPointsCardConsumption, true);
        writeSetting(Settings::SmsTail, kTail);
        auto w = openFor(memberOfType(QStringLiteral("积分卡"), phone));
        w->show();
        form(w)->编辑框输入金额->setText(QStringLiteral("26"));
        form(w)->编辑框赠送积分->setText(QStringLiteral("5"));
        return w;
    }

private Q_SLOTS:
    // A fresh fixture per test; if the fixture failed to set up, QVERIFY fails init and QtTest
    // skips the test function.
    void init() {
        f = std::make_unique<TransactionFixture>();
        QVERIFY(f->ok);
        // Rate 10 means one point per 10 of amount in the window tests.
        writeSetting(Settings::PointsRate, QStringLiteral("10"));
    }
    // Destroys the fixture, and with it the fakes, before the next test's init.
    void cleanup() { f.reset(); }

    // Rows feed ConsumeNoticeFacts directly; points and balance are the card's holdings before the
    // consumption, and text is what follows kHello.
    void consumeTexts_data() {
        QTest::addColumn<CardType>("type");
        QTest::addColumn<bool>("countCaption");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("earns");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("text"); // after the greeting and the day
        QTest::newRow("points card") << CardType::Points << false << "100"
                                     << "5" << 2.0 << false << 40.0 << 0.0 << kTail
                                     << "积分：55分，共计积分：95分。" + kTail;
        // Earned 100/3 = 33.33; the first figure adds the bonus before rounding (33.83 → 34),
        // while the total adds the bonus to the rounded earning (0 + 33 + 0.5 = 33.5).
        QTest::newRow("points card, bonus with decimals rounds after adding")
            << CardType::Points << false << "100"
            << "0.5" << 3.0 << false << 0.0 << 0.0 << ""
            << "积分：34分，共计积分：33.5分。";
        // With rate 0 only the bonus 5 is credited: 40 + 5 = 45.
        QTest::newRow("points card, no rate earns nothing") << CardType::Points << false << "100"
                                                            << "5" << 0.0 << false << 40.0 << 0.0 << ""
                                                            << "积分：5分，共计积分：45分。";
        // With earns set, the stored-value text adds a points part: 100/3 rounds to 33, then the
        // bonus makes 33.5; the balance goes 200 − 100 = 100.
        QTest::newRow("stored value with points, bonus after rounding")
            << CardType::StoredValue << false << "100"
            << "0.5" << 3.0 << true << 0.0 << 200.0 << ""
            << "消费金额：100元，剩余可用金额：100元。积分：33.5分。共计积分：33.5分。";
        // earns is false, so no points part appears even with a bonus: 100 − 30.5 = 69.5.
        QTest::newRow("stored value without points") << CardType::StoredValue << false << "30.5"
                                                     << "5" << 2.0 << false << 40.0 << 100.0 << kTail
                                                     << "消费金额：30.5元，剩余可用金额：69.5元。" + kTail;
        // The spent amount keeps the typed spelling 50.00, while the remainder is formatted as a
        // number, 50.
        QTest::newRow("stored value, amount as typed") << CardType::StoredValue << false << "50.00"
                                                       << "" << 2.0 << false << 0.0 << 100.0 << ""
                                                       << "消费金额：50.00元，剩余可用金额：50元。";
        // 0.3 − 0.1 is shown as 0.2, not as a long binary fraction.
        QTest::newRow("stored value, cents") << CardType::StoredValue << false << "0.1"
                                             << "" << 1.0 << false << 0.0 << 0.3 << ""
                                             << "消费金额：0.1元，剩余可用金额：0.2元。";
    }
    void consumeTexts() {
        QFETCH(CardType, type);
        QFETCH(bool, countCaption);
        QFETCH(QString, input);
        QFETCH(QString, bonus);
        QFETCH(double, rate);
        QFETCH(bool, earns);
        QFETCH(double, points);
        QFETCH(double, balance);
        QFETCH(QString, tail);
        QFETCH(QString, text);
        ConsumeNoticeFacts facts{type,   countCaption, QStringLiteral("张三"), input, bonus, rate, earns,
                                 points, balance};
        // A known card type yields a text, so the expected value is wrapped in an optional.
        QCOMPARE(composeConsumeNotice(facts, kDay, tail), std::optional<QString>(kHello + text));
    }

    // The count card's consumption and the exchange and recharge texts; an
    // empty text: the event has none for the card type.
    void otherTexts_data() {
        QTest::addColumn<TransactionEvent>("event");
        QTest::addColumn<CardType>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<double>("held"); // points, uses left or balance of the snapshot
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("text");
        // Count card: the only text with "您于：".
        QTest::newRow("consume count")
            << TransactionEvent::Consumption << CardType::Count << "3" << 10.0 << kTail
            << "尊敬的会员：张三您好！您于：2010年1月5日次数卡消费：3次，剩余可用次数：7次。" + kTail;
        // CardType::None has no consumption text, so the composer returns nullopt.
        QTest::newRow("consume, no card type")
            << TransactionEvent::Consumption << CardType::None << "3" << 0.0 << kTail << "";
        // The exchange text is the same for points and stored-value cards: 200 − 150 = 50 points
        // left.
        const QString exchanged = kHello + QStringLiteral("兑换积分：150分，剩余积分：50分。");
        QTest::newRow("exchange points")
            << TransactionEvent::Exchange << CardType::Points << "150" << 200.0 << "" << exchanged;
        QTest::newRow("exchange stored value")
            << TransactionEvent::Exchange << CardType::StoredValue << "150" << 200.0 << "" << exchanged;
        // Count cards have no exchange notice.
        QTest::newRow("exchange count")
            << TransactionEvent::Exchange << CardType::Count << "1" << 2.0 << kTail << "";
        // 5 uses held + 10 recharged = 15.
        QTest::newRow("recharge count") << TransactionEvent::Recharge << CardType::Count << "10" << 5.0
                                        << kTail << kHello + "充值次数：10次，剩余可用次数：15次。" + kTail;
        // 10.25 + 0.50 = 10.75, with the recharge kept as typed.
        QTest::newRow("recharge stored value")
            << TransactionEvent::Recharge << CardType::StoredValue << "0.50" << 10.25 << ""
            << kHello + "充值金额：0.50元，剩余可用金额：10.75元。";
        // Points cards have no recharge notice.
        QTest::newRow("recharge points")
            << TransactionEvent::Recharge << CardType::Points << "1" << 2.0 << kTail << "";
    }
    void otherTexts() {
        QFETCH(TransactionEvent, event);
        QFETCH(CardType, type);
        QFETCH(QString, input);
        QFETCH(double, held);
        QFETCH(QString, tail);
        QFETCH(QString, text);
        const QString name = QStringLiteral("张三");
        std::optional<QString> composed;
        switch (event) {
        case TransactionEvent::Consumption:
            // Only type, caption flag, name, input and held matter for these rows; bonus and rate
            // are empty and nothing is earned.
            composed = composeConsumeNotice(
                {type, type == CardType::Count, name, input, {}, {}, false, held, 0}, kDay, tail);
            break;
        case TransactionEvent::Exchange:
            composed = composeExchangeNotice({type, name, input, held}, kDay, tail);
            break;
        case TransactionEvent::Recharge:
            composed = composeRechargeNotice({type, name, input, held}, kDay, tail);
            break;
        }
        // An empty expected text stands for no notice.
        QCOMPARE(composed, text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    }

    // Maps each event and card type to the settings file of its switch; exchange on a count card
    // and recharge on a points card have none.
    void switches_data() {
        QTest::addColumn<TransactionEvent>("event");
        QTest::addColumn<CardType>("type");
        QTest::addColumn<QString>("file"); // empty: none
        QTest::newRow("consume points") << TransactionEvent::Consumption << CardType::Points << "pz/jfs.ini";
        QTest::newRow("consume stored value")
            << TransactionEvent::Consumption << CardType::StoredValue << "pz/xfs.ini";
        QTest::newRow("consume count") << TransactionEvent::Consumption << CardType::Count << "pz/cfs.ini";
        QTest::newRow("exchange points") << TransactionEvent::Exchange << CardType::Points << "pz/jd.ini";
        QTest::newRow("exchange stored value")
            << TransactionEvent::Exchange << CardType::StoredValue << "pz/xd.ini";
        QTest::newRow("exchange count") << TransactionEvent::Exchange << CardType::Count << "";
        QTest::newRow("recharge points") << TransactionEvent::Recharge << CardType::Points << "";
        QTest::newRow("recharge stored value")
            << TransactionEvent::Recharge << CardType::StoredValue << "pz/xc.ini";
        QTest::newRow("recharge count") << TransactionEvent::Recharge << CardType::Count << "pz/cc.ini";
    }
    void switches() {
        QFETCH(TransactionEvent, event);
        QFETCH(CardType, type);
        QFETCH(QString, file);
        // noticeSwitch returns null when the pair has no notice.
        const Setting* s = noticeSwitch(event, type);
        QCOMPARE(s ? s->file.toString() : QString(), file);
        // Each switch found must also have a flag that tests true.
        if (s)
            QVERIFY(s->flag);
    }

    // The whole path of a consumption notice to the gateway and back.
    void consumptionNoticeGoesOutAfterThePause() {
        // The reply begins with the transaction's date; it counts as delivered and later appears
        // in the status label.
        auto w = consumeWithNotice();
        f->gatewayA->enqueue("2010-01-05 10:00:00 1");
        bool indicatorDuringPause = false;
        // The fake clock calls onPause instead of sleeping, which lets the test see the send
        // indicator while the pause is under way.
        f->clock->onPause = [&](int) { indicatorDuringPause = form(w)->图片框发送状态->isVisible(); };
        // Text in the preview box beforehand is replaced by the composed notice, as checked below.
        form(w)->编辑框短信发送内容->setPlainText(QStringLiteral("operator's own words"));
        form(w)->按钮确定消费->click();

        // Exactly one pause of 2000 ms before sending.
        QCOMPARE(f->clock->pauses, QList<int>{2000});
        QVERIFY(indicatorDuringPause);
        QCOMPARE(form(w)->透明标签6->text(), QStringLiteral("正在发送短信息....."));
        QVERIFY(!form(w)->图片框发送状态->isVisible());
        // Confirmation, consumption success, then the gateway's success message; 8 points = 3
        // earned from 26 at rate 10 plus the bonus 5.
        QCOMPARE(f->boxes->texts(), (QStringList{"确定消费金额为：26元\r\n积分为：8分",
                                                 "成功增加积分： 3\r\n赠送积分：5分!\r\n积分卡消费成功！",
                                                 "会员消费短信已成功发送"}));
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("会员消费"));
        QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Information);

        // 40 + 8 = 48 points in total.
        const QString text = kHello + QStringLiteral("积分：8分，共计积分：48分。") + kTail;
        QCOMPARE(f->gatewayA->requestCount(), 1);
        // GatewayA is called with the fixture's account values and the percent-encoded text; ext,
        // rrid and stime stay empty.
        QCOMPARE(f->gatewayA->lastTarget(),
                 QStringLiteral(
                     "/z_mdsmssend.aspx?sn=SDK-777&pwd=0123456789ABCDEF0123456789ABCDEF&mobile=13800138000"
                     "&content=") +
                     percentEncodeQueryValue(text) + QStringLiteral("&ext=&rrid=&stime="));
        QCOMPARE(FakeGateway::queryValue(f->gatewayA->lastTarget(), QStringLiteral("content")), text);
        // GBK bytes, two per Chinese character.
        QVERIFY(f->gatewayA->lastTarget().contains(QStringLiteral("%D7%F0%BE%B4"))); // 尊敬
        // GatewayB is not switched on, so it gets no request.
        QCOMPARE(f->gatewayB->requestCount(), 0);
        QCOMPARE(form(w)->编辑框短信发送内容->toPlainText(), text);
        // The status label shows the gateway's raw reply.
        QCOMPARE(form(w)->透明标签判断短信发送状态->text(), QStringLiteral("2010-01-05 10:00:00 1"));
        // The notice was composed before the reload: the panel shows the new points.
        QCOMPARE(form(w)->透明标签会员积分->text(), QStringLiteral("积分:48"));
    }

    // Replies GatewayA may give, and the message, if any, that follows the two boxes of the
    // consumption itself.
    void gatewayReplies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("message"); // after the success of the consumption; empty: none
        QTest::addColumn<QString>("title");
        // -4 and -10 are the only replies here that raise a box of their own, with a title
        // different from the window's boxes.
        QTest::newRow("-4") << QByteArray("-4") << false << "余额不足"
                            << "短信群发";
        QTest::newRow("-10") << QByteArray("-10") << false << "发送内容过长"
                             << "短信群发";
        QTest::newRow("-1 has no message") << QByteArray("-1") << false << ""
                                           << "";
        QTest::newRow("0 is no success") << QByteArray("0") << false << ""
                                         << "";
        // A date from a year other than the day's is no success, so no success box appears.
        QTest::newRow("another year") << QByteArray("2009-12-31 23:59:59") << false << ""
                                      << "";
        // A dropped request has no reply at all.
        QTest::newRow("nothing") << QByteArray() << true << ""
                                 << "";
    }
    void gatewayReplies() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, drop);
        QFETCH(QString, message);
        QFETCH(QString, title);
        auto w = consumeWithNotice();
        if (drop)
            f->gatewayA->enqueueDrop();
        else
            f->gatewayA->enqueue(reply);
        form(w)->按钮确定消费->click();
        QCOMPARE(f->gatewayA->requestCount(), 1);
        // The two boxes are the confirmation and the consumption success; a third is the gateway's
        // message.
        QCOMPARE(f->boxes->count(), message.isEmpty() ? 2 : 3);
        if (!message.isEmpty()) {
            QCOMPARE(f->boxes->lastText(), message);
            QCOMPARE(f->boxes->lastTitle(), title);
            QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Information);
            QCOMPARE(f->boxes->boxes().last().buttons, int(MsgButton::Ok));
            QVERIFY(f->boxes->boxes().last().topmost);
        }
        QVERIFY(!form(w)->图片框发送状态->isVisible());
        // In every row the consumption stays stored whatever the gateway did: 40 + 8 = 48 points.
        QCOMPARE(f->memberValue("K0001", "积分").toDouble(), 48.0); // the consumption stays stored
    }

    // Phones of 10 or 12 bytes are not taken as mobiles; turning the switch off also stops the
    // notice.
    void noNoticeWithoutAMobileOrSwitch_data() {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("switchOn");
        QTest::newRow("10 bytes") << "1380013800" << true;
        QTest::newRow("12 bytes") << "138001380001" << true;
        QTest::newRow("switch off") << "13800138000" << false;
    }
    void noNoticeWithoutAMobileOrSwitch() {
        QFETCH(QString, phone);
        QFETCH(bool, switchOn);
        auto w = consumeWithNotice(phone);
        // The switch is read at click time, so turning it off after the window opens still stops
        // the notice.
        if (!switchOn)
            setFlag(Settings::NotifyPointsCardConsumption, false);
        form(w)->按钮确定消费->click();
        QCOMPARE(f->boxes->count(), 2);
        // No notice means no pause either, and the preview box stays empty.
        QVERIFY(f->clock->pauses.isEmpty());
        QCOMPARE(f->gatewayA->requestCount(), 0);
        QVERIFY(form(w)->编辑框短信发送内容->toPlainText().isEmpty());
    }

    // The check is on length only: an 11-byte landline number with a dash is sent as the mobile.
    void elevenBytesThatAreNoMobileAreSent() {
        auto w = consumeWithNotice(QStringLiteral("0592-123456"));
        f->gatewayA->enqueue("-4");
        form(w)->按钮确定消费->click();
        QCOMPARE(f->gatewayA->requestCount(), 1);
        QCOMPARE(FakeGateway::queryValue(f->gatewayA->lastTarget(), QStringLiteral("mobile")),
                 QStringLiteral("0592-123456"));
        QCOMPARE(f->boxes->lastText(), QStringLiteral("余额不足"));
    }

    // With both gateways on, each gets one request with the same text and reports on its own,
    // while the pause happens once.
    void bothGatewaysEachReport() {
        auto w = consumeWithNotice();
        f->switchOnGatewayB();
        f->gatewayA->enqueue("-4");
        // GatewayB answers 0, which counts as success for it, unlike GatewayA, where 0 gives no
        // message.
        f->gatewayB->enqueue("0");
        form(w)->按钮确定消费->click();
        QCOMPARE(f->gatewayA->requestCount(), 1);
        QCOMPARE(f->gatewayB->requestCount(), 1);
        const QString target = f->gatewayB->lastTarget();
        QCOMPARE(FakeGateway::targetPath(target), QStringLiteral("/ws/BatchSend.aspx"));
        // GatewayB's password holds an '&', so it must arrive percent-encoded for queryValue to
        // read it whole.
        QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("Pwd")), QStringLiteral("pw&b"));
        QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("Content")),
                 FakeGateway::queryValue(f->gatewayA->lastTarget(), QStringLiteral("content")));
        // After the two consumption boxes comes GatewayA's -4 message, then GatewayB's success.
        QCOMPARE(f->boxes->texts().mid(2), (QStringList{"余额不足", "会员消费短信已成功发送"}));
        QCOMPARE(f->clock->pauses, QList<int>{2000});
    }

    // The notice switch is on but no gateway is in use: the pause and the indicator still happen,
    // yet nothing is reported.
    void switchOnButNoGateway() {
        auto w = consumeWithNotice();
        // Only GatewayA was on, so turning it off leaves no gateway.
        setFlag(Settings::UseGatewayA, false);
        bool indicatorDuringPause = false;
        f->clock->onPause = [&](int) { indicatorDuringPause = form(w)->图片框发送状态->isVisible(); };
        form(w)->按钮确定消费->click();
        QVERIFY(indicatorDuringPause);
        QCOMPARE(f->clock->pauses, QList<int>{2000});
        QCOMPARE(f->boxes->count(), 2);
        QVERIFY(!form(w)->图片框发送状态->isVisible());
    }

    // The real pause keeps the window painted, so the indicator is seen
    // while the notice waits. (Input is held back by the clock's own pause.)
    void realPauseKeepsPainting() {
        auto w = consumeWithNotice();
        setFlag(Settings::UseGatewayA, false);
        // Without the fake clock the window uses the program's own clock and really waits.
        f->clock.reset(); // the program's own clock
        // Counts paint events reaching the indicator without consuming them.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint)
                    ++paints;
                return false;
            }
        } counter;
        form(w)->图片框发送状态->installEventFilter(&counter);
        QElapsedTimer timer;
        timer.start();
        form(w)->按钮确定消费->click();
        // 1900 leaves slack below the 2000 ms pause for timer granularity.
        QVERIFY(timer.elapsed() >= 1900);
        QVERIFY(counter.paints > 0);
        QVERIFY(!form(w)->图片框发送状态->isVisible());
        // The filter is removed before counter is destroyed.
        form(w)->图片框发送状态->removeEventFilter(&counter);
    }

    // What goes out is the preview box's text once the notice is written
    // into it, with CR LF line breaks.
    void lineBreaksAreSentAsCrLf_data() {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("sent");
        QTest::newRow("line feed") << QStringLiteral("退订回T\n谢谢") << QStringLiteral("退订回T\r\n谢谢");
        // The box keeps a lone CR as a line break.
        QTest::newRow("lone CR") << QStringLiteral("退订回T\r谢谢") << QStringLiteral("退订回T\r\n谢谢");
        QTest::newRow("CR LF") << QStringLiteral("退订回T\r\n谢谢") << QStringLiteral("退订回T\r\n谢谢");
    }
    void lineBreaksAreSentAsCrLf() {
        QFETCH(QString, tail);
        QFETCH(QString, sent);
        auto w = consumeWithNotice();
        // The tail is written after the window opens and still reaches the text, so it is read
        // when the notice is composed.
        writeSetting(Settings::SmsTail, tail);
        // Any reply will do; only the request is checked.
        f->gatewayA->enqueue("2010");
        form(w)->按钮确定消费->click();
        // Only the end of the text is compared, where the tail sits.
        QVERIFY(FakeGateway::queryValue(f->gatewayA->lastTarget(), QStringLiteral("content")).endsWith(sent));
    }

    // Previewing with an empty amount only warns and keeps the preview group hidden.
    void previewNeedsAnAmount() {
        auto w = openFor(memberOfType(QStringLiteral("积分卡")));
        w->show();
        form(w)->按钮短信预览->click();
        QCOMPARE(f->boxes->texts(), QStringList{"请输入金额后预览"});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("会员消费"));
        QVERIFY(!form(w)->分组框发送短息->isVisible());
    }

    // Preview on each card type with 26 typed and no bonus: 26 at rate 10 gives 3 points, 40 + 3 =
    // 43; the balance 100 − 26 = 74; the count 10 − 26 = −16 is shown negative.
    void previewShowsTheNoticeOfTheCardType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("text");
        QTest::newRow("points") << "积分卡" << false << kHello + "积分：3分，共计积分：43分。";
        QTest::newRow("stored value, points")
            << "消费卡" << true << kHello + "消费金额：26元，剩余可用金额：74元。积分：3分。共计积分：43分。";
        QTest::newRow("stored value") << "消费卡" << false << kHello + "消费金额：26元，剩余可用金额：74元。";
        QTest::newRow("count")
            << "次数卡" << false
            << "尊敬的会员：张三您好！您于：2010年1月5日次数卡消费：26次，剩余可用次数：-16次。";
    }
    void previewShowsTheNoticeOfTheCardType() {
        QFETCH(QString, type);
        QFETCH(bool, ticked);
        QFETCH(QString, text);
        // No phone and no switches: the preview shows all the same, and sends nothing.
        auto w = openFor(memberOfType(type, QString()));
        w->show();
        form(w)->编辑框输入金额->setText(QStringLiteral("26"));
        // The tick decides whether the stored-value text includes the points part; the points-card
        // text has it regardless.
        form(w)->选择框是否积分->setChecked(ticked);
        form(w)->按钮短信预览->click();
        // A successful preview raises no box.
        QVERIFY(f->boxes->texts().isEmpty());
        QVERIFY(form(w)->分组框发送短息->isVisible());
        QCOMPARE(form(w)->编辑框短信发送内容->toPlainText(), text);
        QCOMPARE(f->gatewayA->requestCount(), 0);

        // Closing hides the group but keeps its text.
        form(w)->关闭图形按钮->click();
        QVERIFY(!form(w)->分组框发送短息->isVisible());
        QCOMPARE(form(w)->编辑框短信发送内容->toPlainText(), text);
        // Previewing again rewrites the box and discards the edit.
        form(w)->编辑框短信发送内容->setPlainText(QStringLiteral("edited"));
        form(w)->按钮短信预览->click();
        QCOMPARE(form(w)->编辑框短信发送内容->toPlainText(), text);
    }

    // The figures fit half the GBK byte count once characters with a full-width form are widened.
    // 'abc' becomes three two-byte characters, 3; the LF becomes CR LF, which stay one byte each,
    // so a, CR LF, b is 2 + 1 + 1 + 2 = 6 bytes, 3; a tab stays one byte, so the last row is 4 + 1
    // = 5 bytes, 2.5.
    void counterFollowsTheBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counter");
        QTest::newRow("empty") << ""
                               << "当前输入字数：0个";
        QTest::newRow("abc") << "abc"
                             << "当前输入字数：3个";
        QTest::newRow("chinese") << "你好"
                                 << "当前输入字数：2个";
        QTest::newRow("seventy") << QString(70, QChar(0x4F60)) << "当前输入字数：70个";
        QTest::newRow("line break counts as CR LF") << "a\nb"
                                                    << "当前输入字数：3个";
        QTest::newRow("no full-width form") << QStringLiteral("你好\t") << "当前输入字数：2.5个";
    }
    void counterFollowsTheBox() {
        QFETCH(QString, text);
        QFETCH(QString, counter);
        auto w = openFor(memberOfType(QStringLiteral("积分卡")));
        // Before any edit the label shows its caption without a number.
        QCOMPARE(form(w)->透明标签计算当前信息字数->text(), QStringLiteral("当前输入字数："));
        // Writing x first makes setting the row's text a change, so even the empty row updates the
        // counter.
        form(w)->编辑框短信发送内容->setPlainText(QStringLiteral("x"));
        form(w)->编辑框短信发送内容->setPlainText(text);
        QCOMPARE(form(w)->透明标签计算当前信息字数->text(), counter);
    }
};

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
