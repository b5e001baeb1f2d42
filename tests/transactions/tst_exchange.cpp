/*
 * Drives the member exchange window through a TransactionFixture. Each test gets a fresh fixture
 * in init, with three gifts seeded. openFor adds a member, selects it, builds the window on the
 * fixture's desk and main window, then clears the recorded message boxes, so assertions see only
 * boxes raised by the test's own actions. Tests inspect the recorded boxes, the member row, the
 * exchange and log tables, the fake clock's pauses and the fake SMS gateway. Together they cover
 * the two views, gift picking, spending, refusals, rollback on failing triggers, the SMS notice,
 * preview, gift returns, the record menu and the modal opener.
 */
#include "form.h"
#include "platform/numbertext.h"
#include "platform/ui/recordlist.h"
#include "transactionfixture.h"
#include "transactions/exchangewindow.h"
#include "transactions/openers.h"
#include "uidriver.h"

#include "ui_exchangewindow.h"

#include <QFocusEvent>
#include <QMenu>
#include <QTest>

namespace {

// A points-card member with 200 points; tests refer to its card as JF0001.
TestMember pointsMember() {
    TestMember m = cardMember(QStringLiteral("积分卡"));
    m.points = 200;
    return m;
}

// A stored-value member with 200 points and a balance of 100. Its card appears as XF0001 in the
// expected log text.
TestMember storedValueMember() {
    TestMember m = cardMember(QStringLiteral("消费卡"));
    m.points = 200;
    m.balance = 100;
    return m;
}

// Any type other than 消费卡 yields the points-card member.
TestMember memberOfType(const QString& type) {
    return type == QStringLiteral("消费卡") ? storedValueMember() : pointsMember();
}

} // namespace

class TestExchange : public QObject {
    Q_OBJECT

    std::unique_ptr<TransactionFixture> f;

    // If selection fails, this only warns, so the test goes on and fails at a later comparison.
    // Boxes are cleared after the window is built, so anything shown while opening is not counted.
    std::unique_ptr<ExchangeWindow> openFor(const TestMember& m) {
        f->addMember(m);
        if (!f->selectMember(m.card))
            qWarning("member %s not selected", qUtf8Printable(m.card));
        auto w = std::make_unique<ExchangeWindow>(f->desk(), f->main.get());
        f->boxes->clear();
        return w;
    }
    // Fills the points and password boxes, then clicks confirm. The default password "123" is the
    // one the refusal tests treat as correct, because only "123 " is refused as wrong.
    void exchange(ExchangeWindow* w, const QString& points, const QString& password = QStringLiteral("123")) {
        form(w)->编辑框输入积分->setText(points);
        form(w)->编辑框输入密码->setText(password);
        form(w)->按钮确定兑换->click();
    }

private Q_SLOTS:
    // Seeds three gifts. The 12.5-point umbrella makes fractional point totals reachable.
    void init() {
        f = std::make_unique<TransactionFixture>();
        QVERIFY(f->ok);
        f->db()->execute(QStringLiteral("insert into lipinjilu (礼品名称, 礼品积分) values ('杯子', 100), "
                                        "('毛巾', 50), ('雨伞', 12.5)"));
    }
    // Destroys the fixture so no member, record or trigger carries into the next test.
    void cleanup() { f.reset(); }

    void opensOnTheExchangeRecords_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("storedValue");
        QTest::newRow("points card") << "积分卡" << false;
        QTest::newRow("stored-value card") << "消费卡" << true;
    }
    // The list opens on exchange records, and the toggle button names the other view. A points
    // card gets a disabled password box with a grey (236, 236, 236) disabled base. Only a
    // stored-value card shows its balance and the forgotten-password button. The SMS panel and the
    // send indicator start hidden.
    void opensOnTheExchangeRecords() {
        QFETCH(QString, type);
        QFETCH(bool, storedValue);
        const TestMember m = memberOfType(type);
        f->addExchange(m.card, 150, QStringLiteral("杯子100分毛巾50分"));
        f->addConsumption(m.card, 20);
        auto w = openFor(m);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("会员兑换窗口"));
        QCOMPARE(form(w)->透明标签卡类型->text(), QStringLiteral("卡类型：") + type);
        QCOMPARE(form(w)->透明标签会员积分->text(), QStringLiteral("积分:200"));
        QCOMPARE(form(w)->透明标签会员储蓄金额->isVisible(), storedValue);
        QCOMPARE(form(w)->按钮忘记密码->isVisible(), storedValue);
        QCOMPARE(form(w)->编辑框输入密码->isEnabled(), storedValue);
        QCOMPARE(form(w)->编辑框输入密码->echoMode(), QLineEdit::Password);
        if (!storedValue)
            QCOMPARE(form(w)->编辑框输入密码->palette().color(QPalette::Disabled, QPalette::Base),
                     QColor(236, 236, 236));
        QVERIFY(!form(w)->分组框兑换时发送短息->isVisible());
        QVERIFY(!form(w)->图片框兑换发送状态->isVisible());

        RecordList* list = form(w)->超级列表框1;
        QCOMPARE(form(w)->按钮查看兑换信息->text(), QStringLiteral("查看消费信息"));
        QCOMPARE(form(w)->分组框3->title(), QStringLiteral("兑换信息"));
        QCOMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("杯子100分毛巾50分"));
        QCOMPARE(form(w)->状态条1->part(0), QStringLiteral("当前共有兑换记录：1条"));
        QCOMPARE(form(w)->状态条1->part(1), QStringLiteral("共计兑换积分：150分"));
        // Toggling swaps the group title and the header, and status part 1 becomes the consumption
        // total of 20 yuan.
        form(w)->按钮查看兑换信息->click();
        QCOMPARE(form(w)->分组框3->title(), QStringLiteral("消费信息"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("消费金额"));
        QCOMPARE(form(w)->状态条1->part(1), QStringLiteral("共计消费金额：20元"));
    }

    // The combo lists gifts in insertion order. Each pick appends name, points and 分 to the gift
    // text and adds its points to the points box: 100 + 100 = 200, then + 12.5 = 212.5.
    void giftsArePickedIntoTheExchange() {
        auto w = openFor(pointsMember());
        QStringList gifts;
        for (int i = 0; i < form(w)->组合框礼品信息->count(); ++i)
            gifts << form(w)->组合框礼品信息->itemText(i);
        QCOMPARE(gifts, (QStringList{"杯子", "毛巾", "雨伞"}));

        choose(form(w)->组合框礼品信息, QStringLiteral("杯子"));
        // Losing focus resets the combo to index -1, so 杯子 can be chosen a second time and counted
        // again.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(form(w)->组合框礼品信息, &out);
        QCOMPARE(form(w)->组合框礼品信息->currentIndex(), -1);
        choose(form(w)->组合框礼品信息, QStringLiteral("杯子"));
        QCOMPARE(form(w)->编辑框礼品信息->text(), QStringLiteral("杯子100分杯子100分"));
        QCOMPARE(form(w)->编辑框输入积分->text(), QStringLiteral("200"));
        choose(form(w)->组合框礼品信息, QStringLiteral("雨伞"));
        QCOMPARE(form(w)->编辑框礼品信息->text(), QStringLiteral("杯子100分杯子100分雨伞12.5分"));
        QCOMPARE(form(w)->编辑框输入积分->text(), QStringLiteral("212.5"));

        // Only the box's value is spent, also after an edit by hand.
        form(w)->编辑框输入积分->setText(QStringLiteral("150"));
        form(w)->按钮确定兑换->click();
        // 200 - 150 = 50: the hand-edited box value is spent, not the 212.5 gift total. The gift
        // text is still stored as built.
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 50.0);
        QCOMPARE(f->db()->scalar("select 兑换礼品 from duihuanjilu").toString(),
                 QStringLiteral("杯子100分杯子100分雨伞12.5分"));
    }

    void exchangeSpendsThePoints_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("log");
        QTest::newRow("points card") << "积分卡"
                                     << "积分卡兑换：杯子100分杯子100分 卡号：JF0001 兑换积分：200分";
        QTest::newRow("stored-value card") << "消费卡"
                                           << "消费卡兑换：杯子100分杯子100分 卡号：XF0001 兑换积分：200分";
    }
    // The first try asks for 201 against 200 points. It is refused with a warning offering OK and
    // Cancel, titled for points cards even on a stored-value card. The gift text is cleared and
    // nothing is stored. The second try spends exactly 200, which passes.
    void exchangeSpendsThePoints() {
        QFETCH(QString, type);
        QFETCH(QString, log);
        const TestMember m = memberOfType(type);
        auto w = openFor(m);
        choose(form(w)->组合框礼品信息, QStringLiteral("杯子"));
        choose(form(w)->组合框礼品信息, QStringLiteral("杯子"));
        exchange(w.get(), QStringLiteral("201"));
        QCOMPARE(f->boxes->texts(), QStringList{"该卡积分不足!"});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("积分卡兑换失败！"));
        QCOMPARE(f->boxes->boxes()[0].buttons, MsgButton::Ok | MsgButton::Cancel);
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Warning);
        QVERIFY(form(w)->编辑框礼品信息->text().isEmpty());
        QCOMPARE(f->rows("duihuanjilu"), 0);

        f->boxes->clear();
        // The refusal cleared the gift text, so the gifts are picked again for the second try.
        choose(form(w)->组合框礼品信息, QStringLiteral("杯子"));
        choose(form(w)->组合框礼品信息, QStringLiteral("杯子"));
        exchange(w.get(), QStringLiteral("200"));
        // A question box confirms the amount, then an information box reports the deduction.
        QCOMPARE(f->boxes->texts(),
                 (QStringList{"确定兑换积分为：200分", "兑换礼品成功： \r\n成功扣除积分：200分!"}));
        QCOMPARE(f->boxes->boxes()[0].title, QStringLiteral("积分卡兑换提示"));
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Question);
        QCOMPARE(f->boxes->boxes()[1].title, QStringLiteral("积分卡兑换礼品"));
        QCOMPARE(f->boxes->boxes()[1].icon, MsgIcon::Information);
        // Points drop 200 → 0 while the stored balance is untouched. The last-consumption date
        // becomes the fake clock's 2010-01-05.
        QCOMPARE(f->memberValue(m.card, "积分").toDouble(), 0.0);
        QCOMPARE(f->memberValue(m.card, "存储金额").toDouble(), m.balance);
        QCOMPARE(f->memberValue(m.card, "最后一次消费时间").toString(), QStringLiteral("2010-01-05"));
        // The record's points concatenate as 200.0, so the column holds a real number, not text.
        QCOMPARE(
            f->db()
                ->scalar("select 兑换卡号 || '|' || 兑换姓名 || '|' || 兑换时间 || '|' || 兑换积分 || '|' || "
                         "兑换礼品 from duihuanjilu")
                .toString(),
            m.card + QStringLiteral("|") + m.name + QStringLiteral("|2010-01-05|200.0|杯子100分杯子100分"));
        // Exactly one log line is written, and it starts with the card type.
        QCOMPARE(f->logTexts(), QStringList{log});

        // Reloaded, in the exchange view with the new record, inputs empty.
        QCOMPARE(form(w)->透明标签会员积分->text(), QStringLiteral("积分:0"));
        QCOMPARE(form(w)->按钮查看兑换信息->text(), QStringLiteral("查看消费信息"));
        QCOMPARE(form(w)->超级列表框1->topLevelItemCount(), 1);
        QCOMPARE(form(w)->超级列表框1->topLevelItem(0)->text(1), QStringLiteral("200"));
        QVERIFY(form(w)->编辑框输入积分->text().isEmpty());
        QVERIFY(form(w)->编辑框礼品信息->text().isEmpty());
        QVERIFY(form(w)->编辑框输入密码->text().isEmpty());
        QCOMPARE(form(w)->组合框礼品信息->currentIndex(), -1);
    }

    // Each card type gets the same rows. The lost-card row also carries the expired date
    // 2009-01-01, yet the lost message wins, so the remark is checked before expiry. Expired and
    // expiring-today cards clear the gift text; the other refusals keep it.
    void refusals_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cleared");
        for (const char* type : {"积分卡", "消费卡"}) {
            QTest::addRow("%s lost, points enough", type) << type << "此卡已挂失！"
                                                          << "2009-01-01"
                                                          << "10"
                                                          << "123"
                                                          << "注意！此卡已挂失！不可以兑换！"
                                                          << "会员积分兑换" << false;
            QTest::addRow("%s expired", type) << type << ""
                                              << "2009-01-01"
                                              << "10"
                                              << "123"
                                              << "该卡已到期，请核对后充值！"
                                              << "积分卡兑换失败！" << true;
            QTest::addRow("%s expiring today", type) << type << ""
                                                     << "2010-01-05"
                                                     << "10"
                                                     << "123"
                                                     << "该卡已到期，请核对后充值！"
                                                     << "积分卡兑换失败！" << true;
            // Empty, blank, zero, negative and non-numeric points are all refused with the same
            // prompt. Note the trailing space in its title.
            for (const char* points : {"", "  ", "0", "-5", "abc"})
                QTest::addRow("%s points '%s'", type, points) << type << ""
                                                              << "" << points << "123"
                                                              << "请输入兑换积分！"
                                                              << "输入错误 " << false;
        }
        // Password rows are for stored-value cards only. An empty or whitespace-only password asks
        // for one. But "123 " counts as wrong, so the blank check trims and the comparison does
        // not.
        QTest::newRow("no password") << "消费卡"
                                     << ""
                                     << ""
                                     << "10"
                                     << ""
                                     << "请输入消费卡密码！"
                                     << "输入密码错误 " << false;
        QTest::newRow("blank password") << "消费卡"
                                        << ""
                                        << ""
                                        << "10"
                                        << "  "
                                        << "请输入消费卡密码！"
                                        << "输入密码错误 " << false;
        QTest::newRow("trailing blank") << "消费卡"
                                        << ""
                                        << ""
                                        << "10"
                                        << "123 "
                                        << "用户密码错误，请核对后重新输入"
                                        << "输入密码错误" << false;
    }
    // Every refusal shows exactly one warning. Points stay at 200, and no exchange record or log
    // line is written. Only the cleared flag differs between rows.
    void refusals() {
        QFETCH(QString, type);
        QFETCH(QString, remark);
        QFETCH(QString, expiry);
        QFETCH(QString, points);
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(bool, cleared);
        TestMember m = memberOfType(type);
        m.remark = remark;
        m.expiry = expiry;
        auto w = openFor(m);
        form(w)->编辑框礼品信息->setText(QStringLiteral("杯子100分"));
        exchange(w.get(), points, password);
        QCOMPARE(f->boxes->texts(), QStringList{text});
        QCOMPARE(f->boxes->lastTitle(), title);
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Warning);
        QCOMPARE(form(w)->编辑框礼品信息->text().isEmpty(), cleared);
        QCOMPARE(f->memberValue(m.card, "积分").toDouble(), 200.0);
        QCOMPARE(f->rows("duihuanjilu"), 0);
        QVERIFY(f->logTexts().isEmpty());
    }

    // Cancel at the question stops before any write. Only that one box appears, and the typed
    // points stay in place.
    void cancelAtTheQuestionWritesNothing() {
        auto w = openFor(pointsMember());
        f->boxes->answer(MsgButton::Cancel);
        exchange(w.get(), QStringLiteral("50"));
        QCOMPARE(f->boxes->count(), 1);
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 200.0);
        QCOMPARE(form(w)->编辑框输入积分->text(), QStringLiteral("50"));
    }

    // Return in the points box confirms like the button: 200 - 50 = 150. A points card needs no
    // password.
    void enterInThePointsBoxConfirms() {
        auto w = openFor(pointsMember());
        w->show();
        form(w)->编辑框输入积分->setText(QStringLiteral("50"));
        QTest::keyClick(form(w)->编辑框输入积分, Qt::Key_Return);
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 150.0);
    }

    // Each trigger makes one write of the exchange fail: the record insert, the log insert or the
    // member update.
    void failedWriteRollsBack_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("record") << "before insert on duihuanjilu";
        QTest::newRow("log row") << "before insert on caozuojilu";
        QTest::newRow("member row") << "before update on huiyuanxinxi";
    }
    // With notification on and the gateway active, any of the three failures gives the question
    // and then the database error. Points, last date, records and log stay unchanged. There is no
    // pause and no gateway request, so the notice is sent only after a committed exchange. The
    // typed points are kept.
    void failedWriteRollsBack() {
        QFETCH(QString, trigger);
        f->switchOnGatewayA();
        setFlag(Settings::NotifyPointsCardExchange, true);
        auto w = openFor(pointsMember());
        QVERIFY(f->failOn(trigger));
        exchange(w.get(), QStringLiteral("50"));
        QCOMPARE(f->boxes->texts(), (QStringList{"确定兑换积分为：50分", "数据库连接失败"}));
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 200.0);
        QVERIFY(f->memberValue("JF0001", "最后一次消费时间").isNull());
        QCOMPARE(f->rows("duihuanjilu"), 0);
        QVERIFY(f->logTexts().isEmpty());
        QVERIFY(f->clock->pauses.isEmpty());
        QCOMPARE(f->gatewayA->requestCount(), 0);
        QCOMPARE(form(w)->编辑框输入积分->text(), QStringLiteral("50"));
    }

    void noticeFollowsTheExchangeAfterThePause() {
        f->switchOnGatewayA();
        setFlag(Settings::NotifyStoredValueCardExchange, true);
        writeSetting(Settings::SmsTail, QStringLiteral("【本店】"));
        // Queues the gateway's reply, which later appears in the send-status label.
        f->gatewayA->enqueue("2010-01-05 10:00:00 1");
        auto w = openFor(storedValueMember());
        w->show();
        bool indicatorDuringPause = false;
        // Runs during the fake pause and records whether the send indicator is showing at that
        // moment.
        f->clock->onPause = [&](int) { indicatorDuringPause = form(w)->图片框兑换发送状态->isVisible(); };
        exchange(w.get(), QStringLiteral("150"));
        // One 2000 ms pause precedes the send. The indicator is visible during it and hidden
        // afterwards.
        QCOMPARE(f->clock->pauses, QList<int>{2000});
        QVERIFY(indicatorDuringPause);
        QVERIFY(!form(w)->图片框兑换发送状态->isVisible());
        QCOMPARE(f->boxes->lastText(), QStringLiteral("会员兑换短信已成功发送"));
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("会员兑换"));
        // The text uses the stored-value member's name and the date as 2010年1月5日. It gives the
        // remaining points as 200 - 150 = 50 and ends with the configured tail.
        const QString text =
            QStringLiteral("尊敬的会员：李四您好！您于2010年1月5日兑换积分：150分，剩余积分：50分。【本店】");
        QCOMPARE(FakeGateway::queryValue(f->gatewayA->lastTarget(), QStringLiteral("content")), text);
        QCOMPARE(form(w)->编辑框兑换时短信发送内容->toPlainText(), text);
        QCOMPARE(form(w)->透明标签兑换时发送短信状态->text(), QStringLiteral("2010-01-05 10:00:00 1"));
    }

    void preview() {
        TestMember m = pointsMember();
        m.phone = QStringLiteral("12345"); // no gate applies to the preview
        auto w = openFor(m);
        w->show();
        // Without points the preview refuses with a prompt and the panel stays hidden.
        form(w)->按钮兑换短信预览->click();
        QCOMPARE(f->boxes->texts(), QStringList{"请输入兑换金额后预览！"});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("会员兑换"));
        QVERIFY(!form(w)->分组框兑换时发送短息->isVisible());
        form(w)->编辑框输入积分->setText(QStringLiteral("150"));
        form(w)->按钮兑换短信预览->click();
        QVERIFY(form(w)->分组框兑换时发送短息->isVisible());
        // With 150 entered, the preview shows 50 remaining. No tail is configured, so the text
        // ends at the sentence.
        QCOMPARE(form(w)->编辑框兑换时短信发送内容->toPlainText(),
                 QStringLiteral("尊敬的会员：张三您好！您于2010年1月5日兑换积分：150分，剩余积分：50分。"));
        QCOMPARE(form(w)->透明标签计算兑换时当前信息字数->text().isEmpty(), false);
        form(w)->关闭兑换时短信预览->click();
        QVERIFY(!form(w)->分组框兑换时发送短息->isVisible());
    }

    // Row 1 is the 150-point record. Returning it raises 50 to 200, leaves one record and logs one
    // line. The window reloads on the exchange view with 30 as the total.
    void giftReturnGivesThePointsBack() {
        TestMember m = pointsMember();
        m.points = 50;
        f->addExchange(m.card, 30, QStringLiteral("毛巾"));
        f->addExchange(m.card, 150);
        auto w = openFor(m);
        selectRow(form(w)->超级列表框1, 1);
        w->returnGift();
        QCOMPARE(f->boxes->texts(),
                 (QStringList{"确定要退礼品吗？", "退货成功！\r\n该卡成功增加积分：150分"}));
        QCOMPARE(f->boxes->boxes()[0].title, QStringLiteral("警告"));
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Question);
        QCOMPARE(f->boxes->boxes()[1].title, QStringLiteral("会员兑换"));
        QCOMPARE(f->memberValue(m.card, "积分").toDouble(), 200.0);
        QCOMPARE(f->rows("duihuanjilu"), 1);
        QCOMPARE(f->logTexts(), QStringList{"删除兑换记录：卡号：JF0001 增加积分：150分"});
        QCOMPARE(form(w)->透明标签会员积分->text(), QStringLiteral("积分:200"));
        QCOMPARE(form(w)->按钮查看兑换信息->text(), QStringLiteral("查看消费信息"));
        QCOMPARE(form(w)->超级列表框1->topLevelItemCount(), 1);
        QCOMPARE(form(w)->状态条1->part(1), QStringLiteral("共计兑换积分：30分"));

        // A second return adds to the raised points.
        f->boxes->clear();
        selectRow(form(w)->超级列表框1, 0);
        w->returnGift();
        // Returning row 0 adds its 30 to the already raised 200, giving 230, and leaves no
        // records.
        QCOMPARE(f->memberValue(m.card, "积分").toDouble(), 230.0);
        QCOMPARE(f->rows("duihuanjilu"), 0);
    }

    // 12.5 is exact in binary, so exchange and return give 187.5 and then exactly 200.0.
    void exchangeAndReturnCancelExactly() {
        auto w = openFor(pointsMember());
        exchange(w.get(), QStringLiteral("12.5"));
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 187.5);
        selectRow(form(w)->超级列表框1, 0);
        w->returnGift();
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 200.0);
        QCOMPARE(f->rows("duihuanjilu"), 0);
    }

    void failedReturnChangesNothing_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("record delete") << "before delete on duihuanjilu";
        QTest::newRow("log row") << "before insert on caozuojilu";
    }
    // A failing delete or log insert shows the error after the question. Points, the record and
    // the log stay unchanged.
    void failedReturnChangesNothing() {
        QFETCH(QString, trigger);
        f->addExchange(QStringLiteral("JF0001"), 150);
        auto w = openFor(pointsMember());
        QVERIFY(f->failOn(trigger));
        selectRow(form(w)->超级列表框1, 0);
        w->returnGift();
        QCOMPARE(f->boxes->texts(), (QStringList{"确定要退礼品吗？", "退货失败！数据连接错误！"}));
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("数据连错误"));
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 200.0);
        QCOMPARE(f->rows("duihuanjilu"), 1);
        QVERIFY(f->logTexts().isEmpty());
    }

    // The record menu is found by object name, and its first action is the gift return.
    void returnOnlyFromTheExchangeView() {
        f->addExchange(QStringLiteral("JF0001"), 150);
        f->addConsumption(QStringLiteral("JF0001"), 20);
        auto w = openFor(pointsMember());
        w->show();
        RecordList* list = form(w)->超级列表框1;
        auto* menu = w->findChild<QMenu*>(QStringLiteral("记录兑换"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("退礼品"));
        // Asking for the menu with no row selected shows a prompt instead of the menu.
        list->requestRecordMenu(QPoint(5, 5));
        QCOMPARE(f->boxes->texts(), QStringList{"请选中兑换记录！"});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("提示信息"));
        selectRow(list, 0);
        list->requestRecordMenu(QPoint(5, 5));
        QVERIFY(menu->isVisible());
        menu->hide();

        // In the consumption view the menu does not open, and returnGift returns silently with
        // both tables still holding one row.
        form(w)->按钮查看兑换信息->click();
        f->boxes->clear();
        selectRow(list, 0);
        list->requestRecordMenu(QPoint(5, 5));
        QVERIFY(!menu->isVisible());
        w->returnGift();
        QVERIFY(f->boxes->texts().isEmpty());
        QCOMPARE(f->rows("xiaofeijilu"), 1);
        QCOMPARE(f->rows("duihuanjilu"), 1);
    }

    // The forgotten-password button hides the exchange window.
    void forgottenPasswordClosesAndHandsOver() {
        auto w = openFor(storedValueMember());
        w->show();
        form(w)->按钮忘记密码->click();
        QVERIFY(!w->isVisible());
    }

    // The callback runs once the window is shown. It reads the card, checks modality, then closes
    // the window so the opener can return.
    void openerShowsTheDialogModally() {
        f->addMember(pointsMember());
        QVERIFY(f->selectMember(QStringLiteral("JF0001")));
        QString card;
        whenShown<ExchangeWindow>([&](ExchangeWindow* w) {
            card = w->snapshot().cardNumber;
            QVERIFY(w->isModal());
            w->close();
        });
        openExchangeWindow(f->desk(), f->main.get());
        QCOMPARE(card, QStringLiteral("JF0001"));
    }

    void screenshots_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("file");
        QTest::newRow("points card") << "积分卡"
                                     << "/tmp/exchange_points.png";
        QTest::newRow("stored-value card") << "消费卡"
                                           << "/tmp/exchange_storedvalue.png";
    }
    // Two records are added, the second dated 2010-01-05 with 1050 points. Waiting for exposure
    // makes the grab capture a painted window before it is saved as a PNG.
    void screenshots() {
        QFETCH(QString, type);
        QFETCH(QString, file);
        const TestMember m = memberOfType(type);
        f->addExchange(m.card, 200, QStringLiteral("杯子100分杯子100分"));
        f->addExchange(m.card, 1050, QStringLiteral("毛巾50分雨伞12.5分"), QStringLiteral("2010-01-05"));
        auto w = openFor(m);
        choose(form(w)->组合框礼品信息, QStringLiteral("杯子"));
        form(w)->编辑框输入积分->setText(QStringLiteral("100"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->grab().save(file));
    }
};

QTEST_MAIN(TestExchange)
#include "tst_exchange.moc"
