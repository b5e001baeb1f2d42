/*
 * Drives ConsumeWindow through its widgets against a TransactionFixture and checks what one
 * confirmation leaves behind: the message boxes the fixture records, the member row, the record in
 * xiaofeijilu and the log in caozuojilu. Each test gets a new fixture from init with points rate
 * 10. It then adds a member, selects it and opens the window through openFor, which clears the
 * recorded boxes so only those raised by the test's own actions are counted. Tests type into the
 * form, click the confirm button or send focus and key events. Where needed, they first set the
 * time, the box answers, SQL triggers and the SMS gateway through the fixture.
 */
#include "form.h"
#include "membertotalscheck.h"
#include "platform/numbertext.h"
#include "transactionfixture.h"
#include "transactions/consumewindow.h"
#include "transactions/openers.h"
#include "uidriver.h"

#include "ui_consumewindow.h"

#include <QFocusEvent>
#include <QTest>

namespace {

// Remark that marks a card as lost: the window shows it in red and refuses any consumption on that
// card.
const QString kLost = QStringLiteral("此卡已挂失！");

// The amount box loses the focus to another control, as a Tab would do.
void leave(QWidget* box) {
    // Sent straight to the widget rather than through a real focus change. The Tab reason matters,
    // because a focus loss to another window adds no note.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Points card with 40 points, the value from which the expected totals below are counted.
TestMember pointsMember() {
    TestMember m = cardMember(QStringLiteral("积分卡"));
    m.points = 40;
    return m;
}

// Stored-value card with 40 points and 100 on the card.
TestMember storedValueMember() {
    TestMember m = cardMember(QStringLiteral("消费卡"));
    m.points = 40;
    m.balance = 100;
    return m;
}

// Count card with 10 uses.
TestMember countMember() {
    TestMember m = cardMember(QStringLiteral("次数卡"));
    m.count = 10;
    return m;
}

// Any type name other than the two checked gives the points member.
TestMember memberOfType(const QString& type) {
    if (type == QStringLiteral("消费卡"))
        return storedValueMember();
    if (type == QStringLiteral("次数卡"))
        return countMember();
    return pointsMember();
}

} // namespace

class TestConsume : public QObject {
    Q_OBJECT

    std::unique_ptr<TransactionFixture> f;

    // Adds and selects the member, then opens the window on the desk with the main window as
    // parent; the window keeps a snapshot of the member selected at that moment.
    std::unique_ptr<ConsumeWindow> openFor(const TestMember& m) {
        f->addMember(m);
        // A helper that returns a value cannot use QVERIFY, so a failed selection is only warned
        // about and shows up in the later checks.
        if (!f->selectMember(m.card))
            qWarning("member %s not selected", qUtf8Printable(m.card));
        auto w = std::make_unique<ConsumeWindow>(f->desk(), f->main.get());
        // Boxes raised while opening are dropped, so texts() and count() hold only what the test's
        // actions raise.
        f->boxes->clear();
        return w;
    }

private Q_SLOTS:
    // A fresh fixture for each test, so members, records and settings do not carry over; a failed
    // setup stops the test at QVERIFY.
    void init() {
        f = std::make_unique<TransactionFixture>();
        QVERIFY(f->ok);
        // Rate 10 is written before any window opens; the window shows it in its hidden rate box,
        // as panelShowsTheMember checks.
        writeSetting(Settings::PointsRate, QStringLiteral("10"));
    }
    void cleanup() { f.reset(); }

    // For each card type: the label above the points, whether the balance shows, and the caption
    // of the input box.
    void panelShowsTheMember_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pointsLabel");
        QTest::addColumn<bool>("balanceShown");
        QTest::addColumn<QString>("caption");
        QTest::newRow("points card") << "积分卡"
                                     << "积分:40" << false << "输入金额：";
        QTest::newRow("stored-value card") << "消费卡"
                                           << "积分:40" << true << "消费金额：";
        QTest::newRow("count card") << "次数卡"
                                    << "剩余次数：10" << false << "输入次数：";
    }
    // The window is shown so that isVisible reflects each control's own visibility.
    void panelShowsTheMember() {
        QFETCH(QString, type);
        QFETCH(QString, pointsLabel);
        QFETCH(bool, balanceShown);
        QFETCH(QString, caption);
        TestMember m = memberOfType(type);
        // Dates are stored as text; the labels show them as 2024年5月1日 and 2009年12月31日.
        m.expiry = QStringLiteral("2024-05-01");
        m.lastUse = QStringLiteral("2009-12-31");
        auto w = openFor(m);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("会员消费窗口"));
        QCOMPARE(w->size(), QSize(602, 465));
        QCOMPARE(form(w)->透明标签卡类型->text(), QStringLiteral("卡类型：") + type);
        QCOMPARE(form(w)->透明标签会员积分->text(), pointsLabel);
        QCOMPARE(form(w)->透明标签会员储蓄金额->isVisible(), balanceShown);
        if (balanceShown)
            QCOMPARE(form(w)->透明标签会员储蓄金额->text(), QStringLiteral("余额：100"));
        QCOMPARE(form(w)->透明标签会员卡号->text(), QStringLiteral("卡号:") + m.card);
        QCOMPARE(form(w)->透明标签会员姓名->text(), QStringLiteral("姓名：") + m.name);
        QCOMPARE(form(w)->透明标签会员性别->text(), QStringLiteral("性别：男"));
        QCOMPARE(form(w)->透明标签会员生日->text(), QStringLiteral("生日：5月1日"));
        QCOMPARE(form(w)->透明标签会员电话->text(), QStringLiteral("电话：13800138000"));
        QCOMPARE(form(w)->透明标签会员地址->text(), QStringLiteral("地址：厦门路1号"));
        QCOMPARE(form(w)->透明标签会员备注->text(), QStringLiteral("备注："));
        QCOMPARE(form(w)->透明标签开卡时间->text(), QStringLiteral("开卡时间：2009年3月2日"));
        QCOMPARE(form(w)->透明标签到期时间->text(), QStringLiteral("到期时间：2024年5月1日"));
        QCOMPARE(form(w)->透明标签最后消费时间->text(), QStringLiteral("最后消费时间：2009年12月31日"));
        QCOMPARE(form(w)->透明标签输入金额->text(), caption);
        // Plain text format keeps a member's name from being read as markup.
        QCOMPARE(form(w)->透明标签会员姓名->textFormat(), Qt::PlainText);

        const bool points = type == QStringLiteral("积分卡");
        const bool count = type == QStringLiteral("次数卡");
        // Only the stored-value card shows the points tick box and the forgotten-password button
        // and enables the password and discount boxes. The exchange button and the bonus box are
        // there for every card except the count card.
        QCOMPARE(form(w)->选择框是否积分->isVisible(), balanceShown);
        QCOMPARE(form(w)->按钮忘记密码->isVisible(), balanceShown);
        QCOMPARE(form(w)->按钮查看兑换信息->isVisible(), !count);
        QCOMPARE(form(w)->编辑框输入密码->isEnabled(), balanceShown);
        QCOMPARE(form(w)->编辑框赠送积分->isEnabled(), !count);
        QCOMPARE(form(w)->组合框打折信息->isEnabled(), balanceShown);
        // On points and count cards the disabled password box is painted grey, (236, 236, 236).
        if (points || count)
            QCOMPARE(form(w)->编辑框输入密码->palette().color(QPalette::Disabled, QPalette::Base),
                     QColor(236, 236, 236));
        QCOMPARE(form(w)->编辑框输入密码->echoMode(), QLineEdit::Password);
        // The rate box is hidden but holds the setting written in init.
        QVERIFY(!form(w)->编辑框积分率->isVisible());
        QCOMPARE(form(w)->编辑框积分率->text(), QStringLiteral("10"));
        QVERIFY(!form(w)->分组框发送短息->isVisible());
        QVERIFY(!form(w)->图片框发送状态->isVisible());
    }

    // A member with no expiry, no last use, and a lost remark.
    void cardWithoutDatesAndLostCard() {
        TestMember m = pointsMember();
        m.remark = kLost;
        auto w = openFor(m);
        QCOMPARE(form(w)->透明标签到期时间->text(), QStringLiteral("到期时间：无限期使用"));
        QCOMPARE(form(w)->透明标签最后消费时间->text(), QStringLiteral("最后消费时间：此卡尚未消费"));
        // With no expiry stored, the snapshot takes 3000-12-30 as its expiry, so the expiry checks
        // pass.
        QCOMPARE(w->snapshot().expiry, QDateTime(QDate(3000, 12, 30), QTime(0, 0)));
        QCOMPARE(form(w)->透明标签会员备注->text(), QStringLiteral("备注：此卡已挂失！"));
        QCOMPARE(form(w)->透明标签会员备注->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }

    // The rows are inserted out of order; both combo boxes list their entries sorted, not in
    // insertion order.
    void catalogues() {
        f->db()->execute(
            QStringLiteral("insert into shangpinjilu (商品名称) values ('香蕉'), ('苹果'), ('橙子')"));
        f->db()->execute(QStringLiteral("insert into zhekou (会员折扣) values (0.9), (0.75), (0.8)"));
        auto w = openFor(storedValueMember());
        QStringList goods, discounts;
        for (int i = 0; i < form(w)->组合框商品信息->count(); ++i)
            goods << form(w)->组合框商品信息->itemText(i);
        for (int i = 0; i < form(w)->组合框打折信息->count(); ++i)
            discounts << form(w)->组合框打折信息->itemText(i);
        QCOMPARE(goods, (QStringList{"橙子", "苹果", "香蕉"}));
        QCOMPARE(discounts, (QStringList{"0.75", "0.8", "0.9"}));
    }

    // The must-show figures of a points card, and the rate rules.
    void pointsCardConsumption_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("success");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("earned");
        // 26 at rate 10 is 2.6, rounded to 3 earned. With the bonus of 5, the question states 8
        // and the points go from 40 to 48.
        QTest::newRow("rate 10, 26 with bonus 5")
            << "10"
            << "26"
            << "5"
            << "确定消费金额为：26元\r\n积分为：8分"
            << "成功增加积分： 3\r\n赠送积分：5分!\r\n积分卡消费成功！" << 48.0 << 3.0;
        // 5 at rate 2 is 2.5, which rounds half up to 3: 40 → 43.
        QTest::newRow("rate 2, 5: a half rounds up")
            << "2"
            << "5"
            << ""
            << "确定消费金额为：5元\r\n积分为：3分"
            << "成功增加积分： 3分!\r\n积分卡消费成功！" << 43.0 << 3.0;
        // 9.9 at rate 4 is 2.475, which rounds down to 2: 40 → 42.
        QTest::newRow("rate 4, 9.9 rounds down") << "4"
                                                 << "9.9"
                                                 << ""
                                                 << "确定消费金额为：9.9元\r\n积分为：2分"
                                                 << "成功增加积分： 2分!\r\n积分卡消费成功！" << 42.0 << 2.0;
        // With an empty rate nothing is earned, and only the bonus of 5 is added: 40 → 45.
        QTest::newRow("no rate: bonus only")
            << ""
            << "26"
            << "5"
            << "确定消费金额为：26元\r\n积分为：5分"
            << "成功增加积分： 0\r\n赠送积分：5分!\r\n积分卡消费成功！" << 45.0 << 0.0;
        // Rate 0, a negative rate and a rate that is not a number all earn nothing, so the points
        // stay at 40.
        QTest::newRow("rate 0") << "0"
                                << "26"
                                << ""
                                << "确定消费金额为：26元\r\n积分为：0分"
                                << "成功增加积分： 0分!\r\n积分卡消费成功！" << 40.0 << 0.0;
        QTest::newRow("negative rate") << "-5"
                                       << "26"
                                       << ""
                                       << "确定消费金额为：26元\r\n积分为：0分"
                                       << "成功增加积分： 0分!\r\n积分卡消费成功！" << 40.0 << 0.0;
        QTest::newRow("rate no number") << "abc"
                                        << "26"
                                        << ""
                                        << "确定消费金额为：26元\r\n积分为：0分"
                                        << "成功增加积分： 0分!\r\n积分卡消费成功！" << 40.0 << 0.0;
    }
    // Consumes on a points card with the clock set, then checks both boxes, the member row, each
    // column of the record and the log.
    void pointsCardConsumption() {
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(QString, bonus);
        QFETCH(QString, question);
        QFETCH(QString, success);
        QFETCH(double, points);
        QFETCH(double, earned);
        // The rate is written before the window opens, because the window reads it then.
        writeSetting(Settings::PointsRate, rate);
        // One second before midnight: the date written is still 2010-01-05, and only the date is
        // stored.
        f->clock->set(QDateTime(QDate(2010, 1, 5), QTime(23, 59, 59)));
        auto w = openFor(pointsMember());
        form(w)->编辑框商品信息->setText(QStringLiteral("可乐"));
        form(w)->编辑框输入金额->setText(amount);
        form(w)->编辑框赠送积分->setText(bonus);
        form(w)->按钮确定消费->click();

        // Exactly two boxes: the question with the amount and total points, then the success
        // message.
        QCOMPARE(f->boxes->texts(), (QStringList{question, success}));
        QCOMPARE(f->boxes->boxes()[0].title, QStringLiteral("会员消费"));
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Question);
        QCOMPARE(f->boxes->boxes()[0].buttons, MsgButton::Ok | MsgButton::Cancel);
        QCOMPARE(f->boxes->boxes()[1].title, QStringLiteral("会员消费"));
        QCOMPARE(f->boxes->boxes()[1].icon, MsgIcon::Information);

        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), points);
        QCOMPARE(f->memberValue("JF0001", "最后一次消费时间").toString(), QStringLiteral("2010-01-05"));
        QCOMPARE(f->rows("xiaofeijilu"), 1);
        const auto record = [&](const char* column) {
            return f->db()->scalar(QStringLiteral("select \"") + QString::fromUtf8(column) +
                                   QStringLiteral("\" from xiaofeijilu"));
        };
        QCOMPARE(record("消费卡号").toString(), QStringLiteral("JF0001"));
        QCOMPARE(record("消费姓名").toString(), QStringLiteral("张三"));
        QCOMPARE(record("消费时间").toString(), QStringLiteral("2010-01-05"));
        QCOMPARE(record("消费金额").toDouble(), parseNumber(amount));
        QCOMPARE(record("消费商品").toString(), QStringLiteral("可乐"));
        // The bonus column is null when nothing was typed and holds the typed text otherwise.
        QCOMPARE(record("赠送积分"), bonus.isEmpty() ? QVariant() : QVariant(bonus));
        QCOMPARE(record("入账积分").toDouble(), earned);
        // The credited bonus is the typed bonus read as a number.
        QCOMPARE(record("入账赠送积分").toDouble(), parseNumber(bonus));
        // The log states all the points added, earned plus bonus: 8 in the first row.
        QCOMPARE(f->logTexts(), QStringList{QStringLiteral("积分卡消费：卡号：JF0001增加积分：") +
                                            numberText(points - 40) + QStringLiteral("分")});
        // The operator and date of the log row, joined by SQL into one value.
        QCOMPARE(f->db()->scalar("select 操作员 || '|' || 操作时间 from caozuojilu").toString(),
                 QStringLiteral("前台服务员|2010-01-05"));

        // The window stays, reloaded and with empty inputs.
        QCOMPARE(form(w)->透明标签会员积分->text(), QStringLiteral("积分:") + numberText(points));
        QCOMPARE(form(w)->透明标签最后消费时间->text(), QStringLiteral("最后消费时间：2010年1月5日"));
        QVERIFY(form(w)->编辑框输入金额->text().isEmpty());
        QVERIFY(form(w)->编辑框赠送积分->text().isEmpty());
        QVERIFY(form(w)->编辑框商品信息->text().isEmpty());
    }

    // Two consumptions of 30 in a row each earn 3, so 40 → 43 → 46; this holds only if the second
    // one starts from the stored 43.
    void nextConsumptionStartsFromTheStoredValues() {
        auto w = openFor(pointsMember());
        for (int i = 0; i < 2; ++i) {
            form(w)->编辑框输入金额->setText(QStringLiteral("30"));
            form(w)->按钮确定消费->click();
        }
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 46.0);
        QCOMPARE(f->rows("xiaofeijilu"), 2);
    }

    void storedValueConsumption_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("bonus");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("log");
        // 30.5 at rate 10 is 3.05, rounded to 3, plus the bonus of 5 gives 8 points: 40 → 48.
        QTest::newRow("earns points")
            << true << "5"
            << QStringList{"确定消费金额为：30.5元\r\n积分为：8分",
                           "成功扣除：30.5元!\r\n积分增加：8分!\r\n消费卡消费成功！"}
            << 48.0 << "消费卡消费：卡号：XF0001消费金额：30.5元 积分：8分";
        // Not ticked: the points stay at 40 and the question has no points line, yet the typed
        // bonus is still written to the record.
        QTest::newRow("no points; the bonus is only recorded")
            << false << "5" << QStringList{"确定消费金额为：30.5元", "成功扣除：30.5元!\r\n消费成功！"}
            << 40.0 << "消费卡消费：卡号：XF0001 消费金额：30.5元";
    }
    void storedValueConsumption() {
        QFETCH(bool, ticked);
        QFETCH(QString, bonus);
        QFETCH(QStringList, texts);
        QFETCH(double, points);
        QFETCH(QString, log);
        auto w = openFor(storedValueMember());
        form(w)->编辑框输入金额->setText(QStringLiteral("30.5"));
        form(w)->编辑框赠送积分->setText(bonus);
        form(w)->选择框是否积分->setChecked(ticked);
        // Stored-value cards need the password; 123 is the one the wrong-password rows below are
        // checked against.
        form(w)->编辑框输入密码->setText(QStringLiteral("123"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->boxes->texts(), texts);
        // The question on a stored-value card carries no icon, unlike the question on a points
        // card.
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::None);
        QCOMPARE(f->boxes->boxes()[0].title, QStringLiteral("会员消费"));
        QCOMPARE(f->boxes->boxes()[1].title, QStringLiteral("消费卡卡消费"));
        // 100 − 30.5 = 69.5.
        QCOMPARE(f->memberValue("XF0001", "存储金额").toDouble(), 69.5);
        QCOMPARE(f->memberValue("XF0001", "积分").toDouble(), points);
        QCOMPARE(f->db()->scalar("select 消费金额 from xiaofeijilu").toDouble(), 30.5);
        QCOMPARE(f->db()->scalar("select 赠送积分 from xiaofeijilu").toString(), bonus);
        // The credited points and bonus together equal the points added: 8 when ticked, 0 when
        // not.
        QCOMPARE(f->db()->scalar("select 入账积分 + 入账赠送积分 from xiaofeijilu").toDouble(), points - 40);
        QCOMPARE(f->logTexts(), QStringList{log});
        QCOMPARE(form(w)->透明标签会员储蓄金额->text(), QStringLiteral("余额：69.5"));
        // After success the tick box is cleared and the password emptied, so the next consumption
        // asks for both again.
        QVERIFY(!form(w)->选择框是否积分->isChecked());
        QVERIFY(form(w)->编辑框输入密码->text().isEmpty());
    }

    // On a count card the typed 3 is a number of uses, not an amount.
    void countCardConsumption() {
        auto w = openFor(countMember());
        form(w)->编辑框输入金额->setText(QStringLiteral("3"));
        form(w)->编辑框商品信息->setText(QStringLiteral("洗车"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->boxes->texts(),
                 (QStringList{"确定消费次数为：3次", "成功扣除：3次!\r\n消费次卡消费成功！"}));
        QCOMPARE(f->boxes->boxes()[0].title, QStringLiteral("次数卡消费提示"));
        QCOMPARE(f->boxes->boxes()[1].title, QStringLiteral("次数卡消费"));
        // 10 − 3 = 7 uses left.
        QCOMPARE(f->memberValue("CS0001", "次数").toDouble(), 7.0);
        // The record keeps the uses as 3.0 and the amount as 0.0, joined by SQL into one text.
        QCOMPARE(f->db()
                     ->scalar("select 消费次数 || '|' || 消费金额 || '|' || 消费商品 from xiaofeijilu")
                     .toString(),
                 QStringLiteral("3.0|0.0|洗车"));
        // A count card has no bonus, so the bonus column stays null.
        QVERIFY(f->db()->scalar("select 赠送积分 from xiaofeijilu").isNull());
        QCOMPARE(f->logTexts(), QStringList{"次数卡消费： 卡号：CS0001 消费次数：3次"});
        QCOMPARE(form(w)->透明标签会员积分->text(), QStringLiteral("剩余次数：7"));
    }

    // Balance, count and points equal to what is asked pass.
    void exactlyEnoughPasses_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("input");
        QTest::newRow("balance equal") << "消费卡"
                                       << "100";
        QTest::newRow("count equal") << "次数卡"
                                     << "10";
    }
    // Each card ends at zero, and two boxes mean the question and the success, so an amount equal
    // to what is held is not short.
    void exactlyEnoughPasses() {
        QFETCH(QString, type);
        QFETCH(QString, input);
        TestMember m = memberOfType(type);
        auto w = openFor(m);
        form(w)->编辑框输入金额->setText(input);
        form(w)->编辑框输入密码->setText(QStringLiteral("123"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->boxes->count(), 2);
        QCOMPARE(f->memberValue(m.card, type == QStringLiteral("消费卡") ? "存储金额" : "次数").toDouble(),
                 0.0);
    }

    // Each refusal in its order; nothing is written.
    void refusals_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("okCancel");
        QTest::addColumn<bool>("cleared");
        const QString lost = QStringLiteral("此卡已挂失！");
        const QString past = QStringLiteral("2009-01-01");
        const QString today = QStringLiteral("2010-01-05");
        // Lost before anything else, whatever the card and its input.
        for (const char* type : {"积分卡", "消费卡", "次数卡"})
            QTest::addRow("lost %s", type) << type << lost << past << "999"
                                           << ""
                                           << "注意此卡已挂失！不可以消费"
                                           << "会员消费" << false << false;
        // Expired and short refusals offer Ok and Cancel and clear the goods text; input refusals
        // offer Ok alone and keep it.
        QTest::newRow("points expired") << "积分卡"
                                        << "" << past << "26"
                                        << ""
                                        << "该积分卡已到期，请核对后充值！"
                                        << "积分卡消费失败！" << true << true;
        // An expiry on the day of the consumption already refuses.
        QTest::newRow("points expiring today") << "积分卡"
                                               << "" << today << "26"
                                               << ""
                                               << "该积分卡已到期，请核对后充值！"
                                               << "积分卡消费失败！" << true << true;
        // Blank, zero in any spelling, negative, text that is not a number, and 0.004, which
        // rounds to zero cents, all count as no input. The title ends in a space.
        for (const char* input : {"", "  ", "0", " 0 ", "0.0", "-3", "abc", "0.004"})
            QTest::addRow("points input '%s'", input) << "积分卡"
                                                      << ""
                                                      << "" << input << ""
                                                      << "请输入消费积分！"
                                                      << "输入错误 " << false << false;
        // 11 uses asked of 10 with a past expiry: shortness is reported before the expiry.
        QTest::newRow("count too low") << "次数卡"
                                       << "" << past << "11"
                                       << ""
                                       << "次数不足，请核对充值！"
                                       << "次数卡消费失败！" << true << true;
        // 3 of 10 fits, so the expiry refuses.
        QTest::newRow("count expired") << "次数卡"
                                       << "" << past << "3"
                                       << ""
                                       << "该次数卡已到期，请核对充值！"
                                       << "次数卡消费失败！" << true << true;
        // Count inputs that are empty, zero or negative.
        for (const char* input : {"", "0", "-1"})
            QTest::addRow("count input '%s'", input) << "次数卡"
                                                     << ""
                                                     << "" << input << ""
                                                     << "请输入消费次数！"
                                                     << "输入次数错误 " << false << false;
        // refusals sets the balance to 10, so 100.01 is short, and shortness is again reported
        // before the past expiry.
        QTest::newRow("balance too low, also expired") << "消费卡"
                                                       << "" << past << "100.01"
                                                       << "123"
                                                       << "该消费卡余额不足，请核对充值!"
                                                       << "消费卡消费失败！" << true << true;
        // 5 fits in 10, so the expiry refuses.
        QTest::newRow("stored value expired") << "消费卡"
                                              << "" << past << "5"
                                              << "123"
                                              << "该消费卡已到期!，请核对充值！"
                                              << "消费卡消费失败" << true << true;
        for (const char* input : {"", "0", "-20"})
            QTest::addRow("stored value input '%s'", input) << "消费卡"
                                                            << ""
                                                            << "" << input << "123"
                                                            << "请输入消费金额！"
                                                            << "消费金额错误" << false << false;
        // With a valid amount and no expiry, an empty password is refused with its own text.
        QTest::newRow("no password") << "消费卡"
                                     << ""
                                     << ""
                                     << "5"
                                     << ""
                                     << "请输入消费卡密码！"
                                     << "输入密码错误 " << false << false;
        // A password of blanks only counts as no password.
        QTest::newRow("blank password") << "消费卡"
                                        << ""
                                        << ""
                                        << "5"
                                        << "   "
                                        << "请输入消费卡密码！"
                                        << "输入密码错误 " << false << false;
        // The password is not trimmed: a trailing blank makes it wrong, giving the wrong-password
        // text and a title without a trailing space.
        QTest::newRow("trailing blank") << "消费卡"
                                        << ""
                                        << ""
                                        << "5"
                                        << "123 "
                                        << "用户密码错误，请核对后重新输入"
                                        << "输入密码错误" << false << false;
        QTest::newRow("wrong password") << "消费卡"
                                        << ""
                                        << ""
                                        << "5"
                                        << "321"
                                        << "用户密码错误，请核对后重新输入"
                                        << "输入密码错误" << false << false;
    }
    void refusals() {
        QFETCH(QString, type);
        QFETCH(QString, remark);
        QFETCH(QString, expiry);
        QFETCH(QString, input);
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(bool, okCancel);
        QFETCH(bool, cleared);
        TestMember m = memberOfType(type);
        m.remark = remark;
        m.expiry = expiry;
        // Stored-value rows hold 10, so 100.01 is short and 5 fits.
        if (type == QStringLiteral("消费卡"))
            m.balance = 10;
        auto w = openFor(m);
        form(w)->编辑框输入金额->setText(input);
        form(w)->编辑框输入密码->setText(password);
        form(w)->编辑框商品信息->setText(QStringLiteral("可乐"));
        form(w)->按钮确定消费->click();
        // Exactly one box, so a refusal never reaches the question.
        QCOMPARE(f->boxes->texts(), QStringList{text});
        QCOMPARE(f->boxes->lastTitle(), title);
        QCOMPARE(f->boxes->boxes()[0].icon, MsgIcon::Warning);
        // Ok alone is cast to int so that both branches of the ternary have one type.
        QCOMPARE(f->boxes->boxes()[0].buttons,
                 okCancel ? MsgButton::Ok | MsgButton::Cancel : int(MsgButton::Ok));
        QCOMPARE(form(w)->编辑框商品信息->text().isEmpty(), cleared);
        // Nothing is written: no record, no log, and the last use date stays null.
        QCOMPARE(f->rows("xiaofeijilu"), 0);
        QVERIFY(f->logTexts().isEmpty());
        QVERIFY(f->memberValue(m.card, "最后一次消费时间").isNull());
    }

    // 20 asked of 10 with a past expiry is refused as short. Then 5, which fits, is refused as
    // expired, so the balance is checked first.
    void storedValueBalanceIsCheckedBeforeExpiry() {
        TestMember m = storedValueMember();
        m.balance = 10;
        m.expiry = QStringLiteral("2009-01-01");
        auto w = openFor(m);
        form(w)->编辑框输入金额->setText(QStringLiteral("20"));
        form(w)->按钮确定消费->click();
        form(w)->编辑框输入金额->setText(QStringLiteral("5"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->boxes->texts(),
                 (QStringList{"该消费卡余额不足，请核对充值!", "该消费卡已到期!，请核对充值！"}));
    }

    void cancelAtTheQuestionWritesNothing() {
        auto w = openFor(pointsMember());
        form(w)->编辑框输入金额->setText(QStringLiteral("26"));
        // Every later box answers Cancel, so the question is turned down.
        f->boxes->answer(MsgButton::Cancel);
        form(w)->按钮确定消费->click();
        // Only the question appeared; the member, the records and the typed amount are left as
        // they were.
        QCOMPARE(f->boxes->count(), 1);
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 40.0);
        QCOMPARE(f->rows("xiaofeijilu"), 0);
        QCOMPARE(form(w)->编辑框输入金额->text(), QStringLiteral("26"));
    }

    // The comparison is case-sensitive: ab1 is refused, then Ab1 with the same kept amount of 5
    // succeeds.
    void passwordIsComparedExactly() {
        TestMember m = storedValueMember();
        m.password = QStringLiteral("Ab1");
        auto w = openFor(m);
        form(w)->编辑框输入金额->setText(QStringLiteral("5"));
        form(w)->编辑框输入密码->setText(QStringLiteral("ab1"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->boxes->lastText(), QStringLiteral("用户密码错误，请核对后重新输入"));
        form(w)->编辑框输入密码->setText(QStringLiteral("Ab1"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->boxes->lastText(), QStringLiteral("成功扣除：5元!\r\n消费成功！"));
    }

    // A typed amount is rounded to cents once; balance and record agree.
    void moneyIsRoundedOnce_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("recorded");
        // 10.005 rounds half up to 10.01, leaving 20 − 10.01 = 9.99.
        QTest::newRow("half a cent up") << 20.0 << "10.005" << 9.99 << 10.01;
        // 10.004 rounds down to 10.00, leaving 10.
        QTest::newRow("below half a cent") << 20.0 << "10.004" << 10.0 << 10.0;
        // 0.3 − 0.1 must come out as 0.2, not as the raw binary result of the subtraction.
        QTest::newRow("no binary artefact") << 0.3 << "0.1" << 0.2 << 0.1;
        // 16777217 is 2^24 + 1, beyond what a float holds exactly; taking 1 must leave exactly
        // 16777216.
        QTest::newRow("large balance") << 16777217.0 << "1" << 16777216.0 << 1.0;
    }
    void moneyIsRoundedOnce() {
        QFETCH(double, balance);
        QFETCH(QString, amount);
        QFETCH(double, left);
        QFETCH(double, recorded);
        TestMember m = storedValueMember();
        m.balance = balance;
        auto w = openFor(m);
        form(w)->编辑框输入金额->setText(amount);
        form(w)->编辑框输入密码->setText(QStringLiteral("123"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->memberValue("XF0001", "存储金额").toDouble(), left);
        QCOMPARE(f->db()->scalar("select 消费金额 from xiaofeijilu").toDouble(), recorded);
        // What is left plus what is recorded equals the starting balance to the cent, so no cent
        // is lost between the two.
        QCOMPARE(f->memberValue("XF0001", "存储金额").toDouble() + recorded, roundHalfUp(balance, 2));
    }

    // Each discount choice multiplies the amount as it stands and notes the result in the goods
    // text.
    void discountIsAppliedToTheAmountAsItStands() {
        f->db()->execute(QStringLiteral("insert into zhekou (会员折扣) values (0.9)"));
        auto w = openFor(storedValueMember());
        // With no amount yet, choosing the discount changes nothing.
        choose(form(w)->组合框打折信息, QStringLiteral("0.9"));
        QVERIFY(form(w)->编辑框输入金额->text().isEmpty()); // nothing to discount yet
        QVERIFY(form(w)->编辑框商品信息->text().isEmpty());
        form(w)->编辑框输入金额->setText(QStringLiteral("99"));
        // 99 × 0.9 = 89.1.
        choose(form(w)->组合框打折信息, QStringLiteral("0.9"));
        QCOMPARE(form(w)->编辑框输入金额->text(), QStringLiteral("89.1"));
        // Chosen again, the discount applies to 89.1: 89.1 × 0.9 = 80.19, shown as 80.2.
        choose(form(w)->组合框打折信息, QStringLiteral("0.9"));
        QCOMPARE(form(w)->编辑框输入金额->text(), QStringLiteral("80.2"));
        // Each discount adds its own note, so both amounts follow one another.
        QCOMPARE(form(w)->编辑框商品信息->text(), QStringLiteral("折后金额：89.1元折后金额：80.2元"));
        form(w)->编辑框输入密码->setText(QStringLiteral("123"));
        form(w)->按钮确定消费->click();
        QCOMPARE(f->db()->scalar("select 消费金额 from xiaofeijilu").toDouble(), 80.2);
        // 100 − 80.2 = 19.8, because the discounted amount is what is taken.
        QCOMPARE(f->memberValue("XF0001", "存储金额").toDouble(), 19.8);
    }

    void goodsTextNotes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("points card") << "积分卡"
                                     << "可乐 可乐  总计金额：26  赠送积分：5分 ";
        QTest::newRow("stored-value card") << "消费卡"
                                           << "可乐 可乐  总计金额：26元  赠送积分：5分 ";
        QTest::newRow("count card") << "次数卡"
                                    << "可乐 可乐  消费：26次 ";
    }
    void goodsTextNotes() {
        QFETCH(QString, type);
        QFETCH(QString, expected);
        f->db()->execute(QStringLiteral("insert into shangpinjilu (商品名称) values ('可乐')"));
        auto w = openFor(memberOfType(type));
        choose(form(w)->组合框商品信息, QStringLiteral("可乐"));
        leave(form(w)->组合框商品信息);
        // Leaving the goods combo resets it to no choice.
        QCOMPARE(form(w)->组合框商品信息->currentIndex(), -1);
        choose(form(w)->组合框商品信息, QStringLiteral("可乐"));
        leave(form(w)->编辑框输入金额); // empty: no note
        form(w)->编辑框输入金额->setText(QStringLiteral("26"));
        leave(form(w)->编辑框输入金额);
        form(w)->编辑框赠送积分->setText(QStringLiteral("5"));
        leave(form(w)->编辑框赠送积分);
        // The expected text has the name twice, once for each choice, then the total from the
        // amount box, and the bonus note except on a count card.
        QCOMPARE(form(w)->编辑框商品信息->text(), expected);
    }

    void focusTakenByAnotherWindowAddsNoNote() {
        auto w = openFor(pointsMember());
        form(w)->编辑框输入金额->setText(QStringLiteral("26"));
        // A focus loss to another window, unlike a Tab, must not add the total note.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(form(w)->编辑框输入金额, &out);
        QVERIFY(form(w)->编辑框商品信息->text().isEmpty());
    }

    void enterConfirms_data() {
        QTest::addColumn<QString>("box");
        QTest::newRow("amount") << "编辑框输入金额";
        QTest::newRow("password") << "编辑框输入密码";
    }
    // Return in either box confirms: two boxes, and 100 − 5 = 95 left.
    void enterConfirms() {
        QFETCH(QString, box);
        auto w = openFor(storedValueMember());
        w->show();
        form(w)->编辑框输入金额->setText(QStringLiteral("5"));
        form(w)->编辑框输入密码->setText(QStringLiteral("123"));
        QTest::keyClick(w->findChild<QLineEdit*>(box), Qt::Key_Return);
        QCOMPARE(f->boxes->count(), 2);
        QCOMPARE(f->memberValue("XF0001", "存储金额").toDouble(), 95.0);
    }

    // The write goes to the dialog's member, whatever the sidebar selects meanwhile.
    void writeFollowsTheSnapshotNotTheList() {
        TestMember other = pointsMember();
        other.card = QStringLiteral("JF0002");
        f->addMember(other);
        auto w = openFor(pointsMember());
        // The sidebar now selects JF0002, after the window took JF0001.
        QVERIFY(f->selectMember(QStringLiteral("JF0002")));
        f->boxes->clear();
        form(w)->编辑框输入金额->setText(QStringLiteral("30"));
        form(w)->按钮确定消费->click();
        // 30 at rate 10 adds 3 to JF0001 only, 40 → 43, while JF0002 keeps 40.
        QCOMPARE(f->memberValue("JF0001", "积分").toDouble(), 43.0);
        QCOMPARE(f->memberValue("JF0002", "积分").toDouble(), 40.0);
        QCOMPARE(w->snapshot().cardNumber, QStringLiteral("JF0001"));
        // After the write, the snapshot holds the stored 43.
        QCOMPARE(w->snapshot().points, 43.0);
    }

    void memberGoneMeanwhile_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("points card, at the write") << "积分卡";
        QTest::newRow("stored-value card, at the password") << "消费卡";
    }
    void memberGoneMeanwhile() {
        QFETCH(QString, type);
        TestMember m = memberOfType(type);
        auto w = openFor(m);
        // The member row is removed after the window opened, so only the snapshot still holds the
        // member.
        f->db()->execute(QStringLiteral("delete from huiyuanxinxi where 卡号 = ?"), {m.card});
        form(w)->编辑框输入金额->setText(QStringLiteral("5"));
        form(w)->编辑框输入密码->setText(QStringLiteral("123"));
        form(w)->按钮确定消费->click();
        // Both cases end with the database failure text and no record or log row.
        QCOMPARE(f->boxes->lastText(), QStringLiteral("数据库连接失败"));
        QCOMPARE(f->rows("xiaofeijilu"), 0);
        QVERIFY(f->logTexts().isEmpty());
    }

    // A failing write leaves nothing behind and is no success: no message of
    // success, no SMS.
    void failedWriteRollsBack_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("record") << "before insert on xiaofeijilu";
        QTest::newRow("log row") << "before insert on caozuojilu";
        QTest::newRow("member row") << "before update on huiyuanxinxi";
    }
    void failedWriteRollsBack() {
        QFETCH(QString, trigger);
        // The SMS gateway is on and stored-value consumption is set to notify, so a success would
        // send a request; the failure must send none.
        f->switchOnGatewayA();
        setFlag(Settings::NotifyStoredValueCardConsumption, true);
        auto w = openFor(storedValueMember());
        // The trigger aborts the statement it is attached to, so that one write of the consumption
        // fails.
        QVERIFY(f->db()->execute(QStringLiteral("create trigger refuse ") + trigger +
                                 QStringLiteral(" begin select raise(abort, 'refused'); end")));
        form(w)->编辑框输入金额->setText(QStringLiteral("5"));
        form(w)->编辑框输入密码->setText(QStringLiteral("123"));
        form(w)->选择框是否积分->setChecked(true);
        form(w)->按钮确定消费->click();
        // The question still comes first: 5 at rate 10 is 0.5, rounded half up to 1 point. The
        // failure text follows.
        QCOMPARE(f->boxes->texts(), (QStringList{"确定消费金额为：5元\r\n积分为：1分", "数据库连接失败"}));
        // Balance, points and last use are as before, so any writes already made are undone.
        QCOMPARE(f->memberValue("XF0001", "存储金额").toDouble(), 100.0);
        QCOMPARE(f->memberValue("XF0001", "积分").toDouble(), 40.0);
        QVERIFY(f->memberValue("XF0001", "最后一次消费时间").isNull());
        QCOMPARE(f->rows("xiaofeijilu"), 0);
        QVERIFY(f->logTexts().isEmpty());
        // The fixture clock recorded no pause.
        QVERIFY(f->clock->pauses.isEmpty());
        QCOMPARE(f->gatewayA->requestCount(), 0);
        // The inputs stay for another try.
        QCOMPARE(form(w)->编辑框输入金额->text(), QStringLiteral("5"));

        // With the trigger dropped, the same kept inputs go through: 100 − 5 = 95 and one record.
        f->db()->execute(QStringLiteral("drop trigger refuse"));
        f->boxes->clear();
        form(w)->按钮确定消费->click();
        QCOMPARE(f->boxes->boxes().at(1).text,
                 QStringLiteral("成功扣除：5元!\r\n积分增加：1分!\r\n消费卡消费成功！"));
        QCOMPARE(f->memberValue("XF0001", "存储金额").toDouble(), 95.0);
        QCOMPARE(f->rows("xiaofeijilu"), 1);
    }

    // Whatever stood under the name of the kept totals when the database
    // opened (here with the totals' triggers in place), a consumption goes
    // through and the totals read are the members' sums: kept in a table
    // made anew, or, where none can be made, added up from the members.
    void consumptionWhateverStandsUnderTheTotals_data() {
        QTest::addColumn<QStringList>("damage");
        QTest::addColumn<bool>("kept");
        // A view stands under the totals' name; here the totals are kept in a table made anew.
        QTest::newRow("a view") << QStringList{"DROP TABLE huiyuanheji",
                                               "CREATE VIEW huiyuanheji AS SELECT 0 AS 积分, 0 AS 次数, 0 AS "
                                               "存储金额, 0 AS 未计个数, 0 AS 绝对合计"}
                                << true;
        // A virtual-table entry naming a module that does not exist is written straight into
        // sqlite_master. No table can be made there, so the totals are added up from the members.
        QTest::newRow("a table of a module this build lacks")
            << QStringList{"DROP TABLE huiyuanheji", "PRAGMA writable_schema = ON",
                           "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('table', "
                           "'huiyuanheji', 'huiyuanheji', 0, 'CREATE VIRTUAL TABLE huiyuanheji USING "
                           "absent(x)')",
                           "PRAGMA writable_schema = OFF"}
            << false;
    }
    void consumptionWhateverStandsUnderTheTotals() {
        QFETCH(QStringList, damage);
        QFETCH(bool, kept);
        // Every damaging statement must succeed, or the row would check nothing; the failing SQL
        // is printed.
        for (const QString& sql : damage)
            QVERIFY2(f->db()->execute(sql), qPrintable(sql));
        // Opened again, as the next start opens it.
        QVERIFY(f->counter->releaseDatabase());
        QVERIFY(f->counter->openDatabaseObjects());
        auto w = openFor(storedValueMember());
        form(w)->编辑框输入金额->setText(QStringLiteral("5"));
        form(w)->编辑框输入密码->setText(QStringLiteral("123"));
        form(w)->选择框是否积分->setChecked(true);
        form(w)->按钮确定消费->click();
        QCOMPARE(f->boxes->texts(), (QStringList{"确定消费金额为：5元\r\n积分为：1分",
                                                 "成功扣除：5元!\r\n积分增加：1分!\r\n消费卡消费成功！"}));
        QCOMPARE(f->memberValue("XF0001", "存储金额").toDouble(), 95.0);
        SqlConnection& db = *f->db();
        // The member has 41 points and 95 left, listed as 4100 and 9500.
        QCOMPARE(totalsAsListed(db), (MemberTotals{.points = 4100, .money = 9500}));
        // The kept totals match the members' sums only where a table was made anew.
        QCOMPARE(keptTotals(db) == sumTakenApart(db), kept);
    }

    // Clicking the forgotten-password button hides the window.
    void forgottenPasswordClosesAndHandsOver() {
        auto w = openFor(storedValueMember());
        w->show();
        form(w)->按钮忘记密码->click();
        QVERIFY(!w->isVisible());
    }

    void openerNeedsASelectedMember() {
        f->addMember(pointsMember());
        bool shown = false;
        // Watches for 300 ms for a consumption window to appear and closes it if one does.
        whenShown<ConsumeWindow>(
            [&](ConsumeWindow* w) {
                shown = true;
                w->close();
            },
            300);
        openConsumeWindow(f->desk(), f->main.get()); // no member selected yet
        // Waits past the 300 ms watch, so a window that opened late would still be seen.
        QTest::qWait(350);
        QVERIFY(!shown);

        QVERIFY(f->selectMember(QStringLiteral("JF0001")));
        QString card;
        // Once a member is selected, the window opens modal with that member's card.
        whenShown<ConsumeWindow>([&](ConsumeWindow* w) {
            card = w->snapshot().cardNumber;
            QVERIFY(w->isModal());
            w->close();
        });
        openConsumeWindow(f->desk(), f->main.get());
        QCOMPARE(card, QStringLiteral("JF0001"));
    }
};

// QTEST_MAIN creates a QApplication, which the windows need.
QTEST_MAIN(TestConsume)
#include "tst_consume.moc"
