/*
 * Tests the member password-recovery window along its two paths. The change path needs the
 * administrator password and the member's ID number, then writes a new password to one card and
 * adds one log row. The SMS path looks a card up and sends its stored password through gateway A,
 * gateway B, or both. Each test builds a fresh TransactionFixture holding the main window,
 * database, message-box recorder and two fake gateways. Members are added before openRecovery
 * finds the window, then boxes are filled and buttons clicked. statementsRun and failNthStatement
 * work as a pair to make one chosen database statement fail, checking that any failure leaves the
 * old password in place.
 */
#include "../transactions/transactionfixture.h"
#include "form.h"
#include "members/openers.h"
#include "members/passwordrecoverywindow.h"
#include "transactions/consumewindow.h"
#include "transactions/exchangewindow.h"
#include "uidriver.h"

#include "ui_consumewindow.h"
#include "ui_exchangewindow.h"
#include "ui_passwordrecoverywindow.h"

#include <QPointer>
#include <QTest>

namespace {

// The change path titles its boxes with the first title, the SMS path with the second.
const QString kChangeTitle = QStringLiteral("找回修改密码");
const QString kSmsTitle = QStringLiteral("密码找回");

// The password is set to "old-" plus the card, so each test can tell which card was changed. A
// phone of nullopt stores a member with no phone; the default is a mobile number.
TestMember member(const QString& card, const QString& type, const std::optional<QString>& id,
                  const std::optional<QString>& phone = QStringLiteral("13800138000")) {
    TestMember m;
    m.card = card;
    m.type = type;
    m.idNumber = id;
    m.phone = phone;
    m.password = QStringLiteral("old-") + card;
    return m;
}

// The opener returns nothing, so this scans the top-level widgets for a visible recovery window.
// If there are several, the last one in the list wins; if none, the result is nullptr.
PasswordRecoveryWindow* openRecovery(QWidget* parent) {
    openPasswordRecoveryWindow(parent);
    PasswordRecoveryWindow* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<PasswordRecoveryWindow*>(w); r && r->isVisible())
            found = r;
    return found;
}

} // namespace

class TestPasswordRecovery : public QObject {
    Q_OBJECT

    std::unique_ptr<TransactionFixture> f;

    // Reads the stored member password, which the tests compare directly with typed text.
    QString password(const QString& card) {
        return f->memberValue(card, QStringLiteral("用户密码")).toString();
    }
    // Boxes in the order administrator password, ID number, new password, confirmation, the same
    // order as boxTexts and the typed and left lists in the data rows.
    void fill(PasswordRecoveryWindow* w, const QString& admin, const QString& id, const QString& fresh,
              const QString& confirm) {
        form(w)->编辑框找回密码管理员密码->setText(admin);
        form(w)->编辑框找回密码证件号码->setText(id);
        form(w)->编辑框找回密码新密码->setText(fresh);
        form(w)->编辑框找回密码确认新密码->setText(confirm);
    }
    QStringList boxTexts(PasswordRecoveryWindow* w) {
        return {form(w)->编辑框找回密码管理员密码->text(), form(w)->编辑框找回密码证件号码->text(),
                form(w)->编辑框找回密码新密码->text(), form(w)->编辑框找回密码确认新密码->text()};
    }
    // Types the card number into the SMS box and presses send.
    void sendFor(PasswordRecoveryWindow* w, const QString& card) {
        form(w)->编辑框短信找回密码短信卡号->setText(card);
        QTest::mouseClick(form(w)->按钮找回密码短信发送, Qt::LeftButton);
    }
    // Requests from both fake gateways together; zero means nothing left the window.
    int requests() { return f->gatewayA->requestCount() + f->gatewayB->requestCount(); }

private Q_SLOTS:
    void init() {
        f = std::make_unique<TransactionFixture>();
        QVERIFY(f->ok);
    }
    void cleanup() { f.reset(); }

    // The expected title ends in a blank, and QCOMPARE matches it exactly.
    void opensNotModalWithMaskedPasswords() {
        PasswordRecoveryWindow* w = openRecovery(f->main.get());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("找回更改密码 "));
        QVERIFY(!w->isModal());
        QCOMPARE(w->size(), QSize(350, 252));
        QCOMPARE(form(w)->编辑框找回密码管理员密码->echoMode(), QLineEdit::Password);
        QCOMPARE(form(w)->编辑框找回密码新密码->echoMode(), QLineEdit::Password);
        QCOMPARE(form(w)->编辑框找回密码确认新密码->echoMode(), QLineEdit::Password);
        QCOMPARE(form(w)->编辑框找回密码证件号码->echoMode(), QLineEdit::Normal);
        // Cancel destroys the window, so a QPointer is watched until it goes null.
        QPointer<PasswordRecoveryWindow> alive(w);
        QTest::mouseClick(form(w)->按钮取消修改密码, Qt::LeftButton);
        QTRY_VERIFY(!alive);
    }

    void forgottenPasswordOfTheTransactionDialogsOpensIt_data() {
        QTest::addColumn<bool>("exchange");
        QTest::newRow("consumption") << false;
        QTest::newRow("exchange") << true;
    }
    void forgottenPasswordOfTheTransactionDialogsOpensIt() {
        QFETCH(bool, exchange);
        // The transaction dialogs need a selected member before their forgot-password button can
        // be pressed.
        f->addMember(cardMember(QStringLiteral("消费卡")));
        QVERIFY(f->selectMember(QStringLiteral("XF0001")));
        // Either dialog is kept through its QDialog base so both branches share the checks; it is
        // deleted when the test returns.
        std::unique_ptr<QDialog> dialog;
        if (exchange) {
            auto w = std::make_unique<ExchangeWindow>(f->desk(), f->main.get());
            w->show();
            form(w)->按钮忘记密码->click();
            dialog = std::move(w);
        } else {
            auto w = std::make_unique<ConsumeWindow>(f->desk(), f->main.get());
            w->show();
            form(w)->按钮忘记密码->click();
            dialog = std::move(w);
        }
        // The forgot-password button hides the transaction dialog and leaves a recovery window
        // that is not modal.
        QVERIFY(!dialog->isVisible());
        PasswordRecoveryWindow* recovery = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<PasswordRecoveryWindow*>(w); r && r->isVisible())
                recovery = r;
        QVERIFY(recovery);
        QVERIFY(!recovery->isModal());
    }

    void changeRefusals_data() {
        // The left column is what the four boxes hold after the refusal. Checks run in box order,
        // and blanks or a tab alone count as empty.
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("left");
        const QString id = QStringLiteral("ID1");
        QTest::newRow("blanks only") << QStringList{"  ", " ", " ", " "}
                                     << QStringLiteral("管理员密码不能为空！请输入管理员密码！")
                                     << QStringList{"  ", " ", " ", " "};
        QTest::newRow("no ID number") << QStringList{"9317", " ", "8888", "8888"}
                                      << QStringLiteral("会员证件号码不能为空！请输入会员证件号码！")
                                      << QStringList{"9317", " ", "8888", "8888"};
        QTest::newRow("no new password")
            << QStringList{"9317", id, "", "8888"} << QStringLiteral("新密码不能为空！请输入新密码！")
            << QStringList{"9317", id, "", "8888"};
        QTest::newRow("no confirmation") << QStringList{"9317", id, "8888", "\t"}
                                         << QStringLiteral("确认新密码不能为空！请输入确认新密码！")
                                         << QStringList{"9317", id, "8888", "\t"};
        // A mismatch empties both new-password boxes. A wrong administrator password empties only
        // its own box, and an unknown ID empties only the ID box.
        QTest::newRow("confirmation differs")
            << QStringList{"9317", id, "8888", "8889"}
            << QStringLiteral("两次输入的新密码不一致，请重新输入!") << QStringList{"9317", id, "", ""};
        // Blanks count toward emptiness but not in comparisons: a trailing blank makes the
        // confirmation differ.
        QTest::newRow("a blank makes it differ")
            << QStringList{"9317", id, "8888", "8888 "}
            << QStringLiteral("两次输入的新密码不一致，请重新输入!") << QStringList{"9317", id, "", ""};
        QTest::newRow("another operator's password")
            << QStringList{"3079", id, "8888", "8888"} << QStringLiteral("管理员密码错误！请重新输入！")
            << QStringList{"", id, "8888", "8888"};
        QTest::newRow("administrator password with a blank")
            << QStringList{"9317 ", id, "8888", "8888"} << QStringLiteral("管理员密码错误！请重新输入！")
            << QStringList{"", id, "8888", "8888"};
        QTest::newRow("unknown ID number")
            << QStringList{"9317", "ID9", "8888", "8888"} << QStringLiteral("证件号码错误！请重新输入！")
            << QStringList{"9317", "", "8888", "8888"};
        QTest::newRow("ID number in other letter case")
            << QStringList{"9317", "id1", "8888", "8888"} << QStringLiteral("证件号码错误！请重新输入！")
            << QStringList{"9317", "", "8888", "8888"};
    }
    // Each refusal raises exactly one Warning box under the change title, keeps the old password
    // and writes no log row.
    void changeRefusals() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        f->addMember(member(QStringLiteral("XF0001"), QStringLiteral("消费卡"), QStringLiteral("ID1")));
        PasswordRecoveryWindow* w = openRecovery(f->main.get());
        fill(w, typed[0], typed[1], typed[2], typed[3]);
        QTest::mouseClick(form(w)->按钮确认修改密码, Qt::LeftButton);
        QCOMPARE(f->boxes->texts(), QStringList{message});
        QCOMPARE(f->boxes->lastTitle(), kChangeTitle);
        QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(boxTexts(w), left);
        QCOMPARE(password(QStringLiteral("XF0001")), QStringLiteral("old-XF0001"));
        QVERIFY(f->logTexts().isEmpty());
    }

    void changeGoesToTheStoredValueCardOfTheIdNumber_data() {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("changed");
        // The points card is stored first; the stored-value card still wins.
        QTest::newRow("points card first") << QStringList{"积分卡", "消费卡", "消费卡"} << "C2";
        // All three cards share ID1. With no stored-value card, C1, the first one stored, is the
        // card that changes.
        QTest::newRow("no stored-value card") << QStringList{"积分卡", "次数卡", "积分卡"} << "C1";
    }
    void changeGoesToTheStoredValueCardOfTheIdNumber() {
        QFETCH(QStringList, types);
        QFETCH(QString, changed);
        for (int i = 0; i < types.size(); ++i)
            f->addMember(
                member(QStringLiteral("C") + QString::number(i + 1), types[i], QStringLiteral("ID1")));
        // X9 is a stored-value card under another ID and must stay untouched.
        f->addMember(member(QStringLiteral("X9"), QStringLiteral("消费卡"), QStringLiteral("ID2")));
        PasswordRecoveryWindow* w = openRecovery(f->main.get());
        // The leading blank is stored as typed, the blank included.
        fill(w, QStringLiteral("9317"), QStringLiteral("ID1"), QStringLiteral(" 8888"),
             QStringLiteral(" 8888"));
        QTest::mouseClick(form(w)->按钮确认修改密码, Qt::LeftButton);

        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("密码更改成功")});
        QCOMPARE(f->boxes->lastTitle(), kChangeTitle);
        QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Information);
        for (const QString& card :
             {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("X9")})
            QCOMPARE(password(card),
                     card == changed ? QStringLiteral(" 8888") : QStringLiteral("old-") + card);
        // One log row names the changed card, and its operator column is checked for the expected
        // operator name.
        QCOMPARE(f->logTexts(), QStringList{QStringLiteral("修改卡号密码：修改卡号：") + changed +
                                            QStringLiteral("的密码")});
        QCOMPARE(f->db()->scalar(QStringLiteral("select 操作员 from caozuojilu")).toString(),
                 QStringLiteral("前台服务员"));
        // The window reports the changed card, and success empties all four boxes.
        QCOMPARE(w->changedCardNumber(), changed);
        QCOMPARE(boxTexts(w), QStringList(4, QString()));
    }

    void failedWriteKeepsTheOldPassword_data() {
        QTest::addColumn<QString>("failure");
        // failOn makes the named write fail: the member-table update or the insert into the log
        // table.
        QTest::newRow("member update") << QStringLiteral("before update on huiyuanxinxi");
        QTest::newRow("log row") << QStringLiteral("before insert on caozuojilu");
    }
    void failedWriteKeepsTheOldPassword() {
        QFETCH(QString, failure);
        f->addMember(member(QStringLiteral("XF0001"), QStringLiteral("消费卡"), QStringLiteral("ID1")));
        QVERIFY(f->failOn(failure));
        PasswordRecoveryWindow* w = openRecovery(f->main.get());
        fill(w, QStringLiteral("9317"), QStringLiteral("ID1"), QStringLiteral("8888"),
             QStringLiteral("8888"));
        QTest::mouseClick(form(w)->按钮确认修改密码, Qt::LeftButton);
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("密码更改失败！")});
        QCOMPARE(f->boxes->lastTitle(), kChangeTitle);
        QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(password(QStringLiteral("XF0001")), QStringLiteral("old-XF0001"));
        QVERIFY(f->logTexts().isEmpty());
        // After a failed write the typed text stays in the boxes, so the user can try again
        // unchanged.
        QCOMPARE(boxTexts(w), (QStringList{"9317", "ID1", "8888", "8888"}));
    }

    // Whichever statement of the change fails, the password is either
    // changed and said so, or kept and the window says it failed; an
    // unreadable ID number is not a wrong one.
    void everyFailedStatementKeepsTheOldPassword() {
        f->addMember(member(QStringLiteral("XF0001"), QStringLiteral("消费卡"), QStringLiteral("ID1")));
        PasswordRecoveryWindow* w = openRecovery(f->main.get());
        fill(w, QStringLiteral("9317"), QStringLiteral("ID1"), QStringLiteral("8888"),
             QStringLiteral("8888"));
        // Called once to start counting, so the value read after the click is the number of
        // statements one successful change runs.
        statementsRun();
        QTest::mouseClick(form(w)->按钮确认修改密码, Qt::LeftButton);
        const int statements = statementsRun();
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("密码更改成功")});
        for (int n = 2; n <= statements; ++n) { // the first reads the administrator's password
            QVERIFY(f->db()->execute(
                QStringLiteral("update huiyuanxinxi set 用户密码 = 'old' where 卡号 = 'XF0001'")));
            f->boxes->clear();
            fill(w, QStringLiteral("9317"), QStringLiteral("ID1"), QStringLiteral("8888"),
                 QStringLiteral("8888"));
            failNthStatement(n);
            QTest::mouseClick(form(w)->按钮确认修改密码, Qt::LeftButton);
            // Turned off before the password is read back, so that read is not itself made to
            // fail.
            failNthStatement(0);
            // After the commit a failure no longer touches the change.
            const bool changed = password(QStringLiteral("XF0001")) == QStringLiteral("8888");
            QCOMPARE(f->boxes->texts(), QStringList{changed ? QStringLiteral("密码更改成功")
                                                            : QStringLiteral("密码更改失败！")});
            if (!changed)
                QCOMPARE(password(QStringLiteral("XF0001")), QStringLiteral("old"));
        }
    }

    void smsUnreadableMemberIsAMessage() {
        // The failure is set on the first statement of the SMS path. The result is the
        // connection-failure box and no gateway request.
        f->addMember(member(QStringLiteral("XF0001"), QStringLiteral("消费卡"), std::nullopt));
        f->switchOnGatewayA();
        PasswordRecoveryWindow* w = openRecovery(f->main.get());
        form(w)->编辑框短信找回密码短信卡号->setText(QStringLiteral("XF0001"));
        statementsRun();
        failNthStatement(1);
        QTest::mouseClick(form(w)->按钮找回密码短信发送, Qt::LeftButton);
        failNthStatement(0);
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QCOMPARE(requests(), 0);
    }

    void smsRefusalsSendNothing_data() {
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("gatewayOn");
        QTest::addColumn<QString>("message");
        // A single blank is looked up as a card number rather than treated as empty. Card lookup
        // matches letter case exactly, and fixed-line or missing phones get the no-phone message.
        const QString noPhone = QStringLiteral("没有此会员手机号码记录！请核实后重新查询");
        QTest::newRow("no card number") << "" << true << QStringLiteral("会员卡号不能为空");
        QTest::newRow("a blank is a card number") << " " << true << noPhone;
        // With every gateway off, an existing card with a mobile phone is refused with the
        // SMS-not-set-up message.
        QTest::newRow("no gateway switched on")
            << "XF0001" << false << QStringLiteral("您尚未设置短信功能，请设置后发送！");
        QTest::newRow("card not issued") << "XF0009" << true << noPhone;
        QTest::newRow("card in other letter case") << "xf0001" << true << noPhone;
        QTest::newRow("fixed-line phone") << "GD0001" << true << noPhone;
        QTest::newRow("no phone") << "NP0001" << true << noPhone;
    }
    void smsRefusalsSendNothing() {
        QFETCH(QString, card);
        QFETCH(bool, gatewayOn);
        QFETCH(QString, message);
        // Three members: XF0001 with the default mobile, GD0001 with a fixed-line number, NP0001
        // with no phone.
        f->addMember(member(QStringLiteral("XF0001"), QStringLiteral("消费卡"), std::nullopt));
        f->addMember(member(QStringLiteral("GD0001"), QStringLiteral("消费卡"), std::nullopt,
                            QStringLiteral("0592-5550001")));
        f->addMember(member(QStringLiteral("NP0001"), QStringLiteral("消费卡"), std::nullopt, std::nullopt));
        if (gatewayOn) {
            f->switchOnGatewayA();
            f->switchOnGatewayB();
        }
        PasswordRecoveryWindow* w = openRecovery(f->main.get());
        sendFor(w, card);
        QCOMPARE(f->boxes->texts(), QStringList{message});
        QCOMPARE(f->boxes->lastTitle(), kSmsTitle);
        QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Information);
        QCOMPARE(requests(), 0);
        // The card box keeps what was typed after any refusal.
        QCOMPARE(form(w)->编辑框短信找回密码短信卡号->text(), card);
    }

    void smsSendsThePasswordThroughEachGateway_data() {
        QTest::addColumn<bool>("useA");
        QTest::addColumn<bool>("useB");
        QTest::addColumn<QByteArray>("replyA");
        QTest::addColumn<QByteArray>("replyB");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("titles");
        const QString sentA = QStringLiteral("会员密码已成功发送到指定手机");
        const QString sentB = QStringLiteral("会员密码已成功发送指定手机");
        // A's success reply is a timestamp followed by a number, and B's is "0". The reply "-4"
        // means a different refusal for each gateway, as the expected messages show.
        QTest::newRow("GatewayA") << true << false << QByteArray("2010-01-05 10:00:01 7") << QByteArray()
                                  << QStringList{sentA} << QStringList{kSmsTitle};
        QTest::newRow("GatewayB") << false << true << QByteArray() << QByteArray("0") << QStringList{sentB}
                                  << QStringList{kSmsTitle};
        // With both gateways on, A's refusal box comes first and B still sends.
        QTest::newRow("both, A refused") << true << true << QByteArray("-4") << QByteArray("0")
                                         << QStringList{QStringLiteral("余额不足"), sentB}
                                         << QStringList{QStringLiteral("短信群发"), kSmsTitle};
        QTest::newRow("GatewayB refuses")
            << false << true << QByteArray() << QByteArray("-4")
            << QStringList{QStringLiteral("手机号格式不对")} << QStringList{QStringLiteral("短信群发")};
        // This reply has the same shape as A's success but a different timestamp, and it raises no
        // box at all.
        QTest::newRow("A's reply of last year") << true << false << QByteArray("2009-12-31 23:59:59 1")
                                                << QByteArray() << QStringList{} << QStringList{};
    }
    void smsSendsThePasswordThroughEachGateway() {
        QFETCH(bool, useA);
        QFETCH(bool, useB);
        QFETCH(QByteArray, replyA);
        QFETCH(QByteArray, replyB);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, titles);
        TestMember m = member(QStringLiteral("XF0001"), QStringLiteral("消费卡"), std::nullopt,
                              QStringLiteral("1380013800")); // begins with 1: sent even at 10 digits
        // The password holds an ampersand and a blank; queryValue must give it back intact, so it
        // survives the encoding of the request.
        m.password = QStringLiteral("a&b 1");
        f->addMember(m);
        if (useA)
            f->switchOnGatewayA();
        if (useB)
            f->switchOnGatewayB();
        // The tail is appended to the message text sent to every gateway.
        writeSetting(Settings::SmsTail, QStringLiteral("【鹭汀】"));
        f->gatewayA->enqueue(replyA);
        // Replies are queued on both fakes every time; a gateway that is switched off never takes
        // its reply.
        f->gatewayB->enqueue(replyB);
        PasswordRecoveryWindow* w = openRecovery(f->main.get());
        sendFor(w, QStringLiteral("XF0001"));

        QCOMPARE(f->boxes->texts(), messages);
        QStringList shownTitles;
        // Every box raised, refusal or success, is Information with only an Ok button and shown
        // topmost.
        for (const MessageRequest& box : f->boxes->boxes()) {
            shownTitles << box.title;
            QCOMPARE(box.icon, MsgIcon::Information);
            QCOMPARE(box.buttons, int(MsgButton::Ok));
            QVERIFY(box.topmost);
        }
        QCOMPARE(shownTitles, titles);
        const QString text = QStringLiteral("您的密码为：a&b 1，请妥善保管！【鹭汀】");
        QCOMPARE(f->gatewayA->requestCount(), useA ? 1 : 0);
        QCOMPARE(f->gatewayB->requestCount(), useB ? 1 : 0);
        if (useA) {
            const QString target = f->gatewayA->lastTarget();
            QCOMPARE(FakeGateway::targetPath(target), QStringLiteral("/z_mdsmssend.aspx"));
            QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("sn")), QStringLiteral("SDK-777"));
            QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("pwd")),
                     QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
            QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("mobile")), QStringLiteral("1380013800"));
            QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("content")), text);
            // A's stime parameter is sent empty.
            QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("stime")), QString());
        }
        if (useB) {
            const QString target = f->gatewayB->lastTarget();
            QCOMPARE(FakeGateway::targetPath(target), QStringLiteral("/ws/BatchSend.aspx"));
            // B's own password, which also contains an ampersand, is checked after query decoding.
            QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("Pwd")), QStringLiteral("pw&b"));
            QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("Mobile")), QStringLiteral("1380013800"));
            QCOMPARE(FakeGateway::queryValue(target, QStringLiteral("Content")), text);
        }
        // When both gateways were used, the window keeps B's reply as its last one.
        QCOMPARE(w->lastGatewayReply(), QString::fromLatin1(useB ? replyB : replyA));
        // Nothing logged, nothing emptied.
        QVERIFY(f->logTexts().isEmpty());
        QCOMPARE(form(w)->编辑框短信找回密码短信卡号->text(), QStringLiteral("XF0001"));
    }

    void smsWithoutTailOrGatewayAnswer() {
        f->addMember(member(QStringLiteral("XF0001"), QStringLiteral("消费卡"), std::nullopt));
        f->switchOnGatewayA();
        // A drops the request without an answer; lastTarget below still shows the request was
        // made.
        f->gatewayA->enqueueDrop();
        PasswordRecoveryWindow* w = openRecovery(f->main.get());
        sendFor(w, QStringLiteral("XF0001"));
        // An unreachable gateway shows nothing at all.
        QVERIFY(f->boxes->texts().isEmpty());
        // No tail was written in this test, so the message ends right after the stored password
        // text.
        QCOMPARE(FakeGateway::queryValue(f->gatewayA->lastTarget(), QStringLiteral("content")),
                 QStringLiteral("您的密码为：old-XF0001，请妥善保管！"));
    }
};

QTEST_MAIN(TestPasswordRecovery)
#include "tst_passwordrecovery.moc"
