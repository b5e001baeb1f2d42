/*
 * Checks the SMS platform window apart from the send itself: opening and reopening, login to
 * either gateway, the member list and its filters, the numbers box with its wrapping and copying,
 * saving and importing the numbers file, the xls export, and message templates. Each test builds a
 * fresh SmsDesk in init(), puts members or templates straight into the database, opens the window
 * and clicks its controls. It then compares list columns, status bar parts, recorded message boxes
 * and gateway targets. Failures are provoked from outside: failNthStatement and failOn make
 * database statements fail, FileSizeLimit caps writes, folder permissions deny them, and
 * FakeFileDialogs answers or cancels the file pickers.
 */
#include "form.h"
#include "platform/gbk.h"
#include "platform/lunar.h"
#include "services/smsgateway.h"
#include "ui_smsplatformwindow.h"
// after the form class
#include "smsdesk.h"
#include "xlsreadback.h"

#include "permissionchecks.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <csignal>
#include <limits>
#include <optional>
#include <sys/resource.h>

// Lets Gateway values serve as data-table columns read back with QFETCH.
Q_DECLARE_METATYPE(Gateway)

namespace {

// A file that can't be read yields a marker instead of empty bytes, so a missing file never
// matches empty or old content by accident.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A disk that fills up: writes past the limit fail with EFBIG while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // SIGXFSZ is ignored so that a write past the limit fails with EFBIG instead of ending the
        // test process. The previous handler is kept for the destructor.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the saved limit can
        // be set back.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit is restored before the handler, so the default action of SIGXFSZ is never back
    // while the low limit still holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    // Not copyable: each object restores the saved limit and handler exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_signal)(int) = SIG_DFL;
};

} // namespace

class TestSmsPlatform : public QObject {
    Q_OBJECT

    std::unique_ptr<SmsDesk> f;

    // Joins one column of the template list with '|' so a whole column can be compared as one
    // string.
    QString templateText(SmsPlatformWindow* w, int column) {
        return SmsDesk::listColumn(form(w)->超级列表框短信模板, column).join(QLatin1Char('|'));
    }
    // As a double click or Enter on the row.
    void activate(QAbstractItemView* list, int row) {
        const QModelIndex index = list->model()->index(row, 0);
        list->setCurrentIndex(index);
        // Setting the current index first means slots that read the current row see the activated
        // one.
        Q_EMIT list->activated(index);
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<SmsDesk>();
        QVERIFY(f->ok);
    }
    void cleanup() { f.reset(); }

    void opensOnceAndStartsAfresh() {
        SmsPlatformWindow* w = f->open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("短信群发平台"));
        // The window opens at a fixed size and position and is not modal.
        QCOMPARE(w->size(), QSize(569, 483));
        QCOMPARE(w->pos(), QPoint(50, 50));
        QVERIFY(!w->isModal());
        // A second open finds the existing window and creates no other.
        QCOMPARE(f->open(), w);
        QCOMPARE(f->main->findChildren<SmsPlatformWindow*>().size(), 1);
        // Before login the status parts show their captions with no values.
        QCOMPARE(SmsDesk::status(w, 1, 0), QStringLiteral("连接状态：未连接"));
        QCOMPARE(SmsDesk::status(w, 1, 1), QStringLiteral("剩余短信："));
        QCOMPARE(SmsDesk::status(w, 2, 1), QStringLiteral("已选中数量："));
        QCOMPARE(form(w)->标签短信发送状态->text(), QStringLiteral("当前状态：没有信息发送"));
        QCOMPARE(form(w)->编辑框密码->echoMode(), QLineEdit::Password);

        // Exit after a login deletes the window once deferred deletes run. Reopening then starts
        // with no connection, an empty enabled user box and no channel picked.
        f->login(w, GatewayB);
        form(w)->按钮退出系统->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f->main->findChildren<SmsPlatformWindow*>().isEmpty());
        SmsPlatformWindow* again = f->open();
        QCOMPARE(SmsDesk::status(again, 1, 0), QStringLiteral("连接状态：未连接"));
        QVERIFY(form(again)->编辑框用户名->text().isEmpty());
        QVERIFY(form(again)->编辑框用户名->isEnabled());
        QVERIFY(!form(again)->单选框普通通道->isChecked());
        // login() cleared what the gateways recorded, so this counts only what exit and reopen
        // sent: nothing.
        QCOMPARE(f->gatewayA->requestCount() + f->gatewayB->requestCount(), 0);
    }

    void refusalsBeforeAnyRequest() {
        SmsPlatformWindow* w = f->open();
        form(w)->按钮发送短信->click();
        // Sending before login is refused. Then each missing login field is refused in turn,
        // channel first, then user name, then password, with no request made.
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("请登陆后发送短信")});
        f->boxes->clear();
        form(w)->按钮登录系统->click();
        form(w)->单选框会员高速通道->setChecked(true);
        form(w)->按钮登录系统->click();
        form(w)->编辑框用户名->setText(QStringLiteral("shop01"));
        form(w)->按钮登录系统->click();
        QCOMPARE(f->boxes->texts(),
                 (QStringList{QStringLiteral("请选择发送通道"), QStringLiteral("请输入用户名"),
                              QStringLiteral("用户密码不能为空")}));
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("短信群发"));
        QCOMPARE(f->gatewayA->requestCount() + f->gatewayB->requestCount(), 0);
    }

    void refusedThenAcceptedOnTheOtherGateway() {
        SmsPlatformWindow* w = f->open();
        form(w)->单选框会员高速通道->setChecked(true);
        form(w)->编辑框用户名->setText(QStringLiteral("shop01"));
        form(w)->编辑框密码->setText(QStringLiteral("p&w d"));
        f->gatewayA->enqueue("-3");
        form(w)->按钮登录系统->click();
        // Gateway A's balance request carries the password percent-encoded.
        QCOMPARE(f->gatewayA->targets(),
                 QStringList{QStringLiteral("/z_balance.aspx?sn=shop01&pwd=p%26w%20d")});
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("账号或者密码不正确！请重新填写")});
        QCOMPARE(SmsDesk::status(w, 1, 0), QStringLiteral("连接状态：未连接"));
        QCOMPARE(form(w)->透明标签定时发送格式->text(), QStringLiteral("定时发送格式：2010-12-30 9:23:20"));
        QVERIFY(form(w)->编辑框用户名->isEnabled());

        form(w)->单选框普通通道->setChecked(true);
        // Gateway B has no refusal for -4 (see loginReplies), so -4 is shown as a balance and the
        // login succeeds.
        f->gatewayB->enqueue("-4");
        form(w)->按钮登录系统->click();
        QCOMPARE(SmsDesk::status(w, 1, 0), QStringLiteral("连接状态：已连接"));
        QCOMPARE(SmsDesk::status(w, 1, 1), QStringLiteral("剩余短信：-4条"));
        // A successful login locks the user, password and channel controls.
        for (QWidget* c :
             std::initializer_list<QWidget*>{form(w)->编辑框用户名, form(w)->编辑框密码,
                                             form(w)->单选框会员高速通道, form(w)->单选框普通通道})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        QVERIFY(form(w)->编辑框MD5密码->text().isEmpty());
        // The caption switches to gateway B's compact timed format.
        QCOMPARE(form(w)->透明标签定时发送格式->text(), QStringLiteral("定时发送格式：20060912152435"));
        // Only gateway A's refusal raised a box.
        QCOMPARE(f->boxes->count(), 1);
    }

    // Each gateway has its own refusal codes. Any other reply, including -1 on A and no reply at
    // all, is taken as the balance.
    void loginReplies_data() {
        QTest::addColumn<Gateway>("gateway");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::newRow("A -2") << GatewayA << QByteArray("-2") << QStringLiteral("账号密码不正确！请重新填写");
        QTest::newRow("A -4") << GatewayA << QByteArray("-4") << QStringLiteral("余额不足");
        QTest::newRow("A -1 is a balance") << GatewayA << QByteArray("-1") << QString();
        QTest::newRow("A balance") << GatewayA << QByteArray("1234") << QString();
        QTest::newRow("A no reply") << GatewayA << QByteArray() << QString();
        QTest::newRow("B -1") << GatewayB << QByteArray("-1") << QStringLiteral("账号未注册");
        QTest::newRow("B -2") << GatewayB << QByteArray("-2") << QStringLiteral("其他错误");
        QTest::newRow("B -3") << GatewayB << QByteArray("-3") << QStringLiteral("密码错误");
        QTest::newRow("B balance") << GatewayB << QByteArray("88") << QString();
    }
    void loginReplies() {
        QFETCH(Gateway, gateway);
        QFETCH(QByteArray, reply);
        QFETCH(QString, refusal);
        SmsPlatformWindow* w = f->open();
        (gateway == GatewayA ? form(w)->单选框会员高速通道 : form(w)->单选框普通通道)->setChecked(true);
        form(w)->编辑框用户名->setText(QStringLiteral("shop01"));
        form(w)->编辑框密码->setText(QStringLiteral("secret"));
        if (reply.isEmpty())
            f->gateway(gateway).enqueueDrop();
        else
            f->gateway(gateway).enqueue(reply);
        form(w)->按钮登录系统->click();
        // The raw reply is echoed into the status label in every case, and it is empty when the
        // connection drops.
        QCOMPARE(form(w)->标签判断状态->text(), QString::fromLatin1(reply));
        if (!refusal.isEmpty()) {
            QCOMPARE(f->boxes->texts(), QStringList{refusal});
            const MessageRequest& box = f->boxes->boxes().first();
            QCOMPARE(box.title, QStringLiteral("短信群发"));
            QCOMPARE(box.icon, MsgIcon::Information);
            QCOMPARE(box.buttons, int(MsgButton::Ok));
            QVERIFY(box.topmost);
            QCOMPARE(SmsDesk::status(w, 1, 0), QStringLiteral("连接状态：未连接"));
            QVERIFY(form(w)->单选框会员高速通道->isEnabled());
            QVERIFY(form(w)->编辑框MD5密码->text().isEmpty());
            return;
        }
        QCOMPARE(f->boxes->count(), 0);
        QCOMPARE(SmsDesk::status(w, 1, 0), QStringLiteral("连接状态：已连接"));
        QCOMPARE(SmsDesk::status(w, 1, 1), QStringLiteral("剩余短信：") + QString::fromLatin1(reply) + "条");
        // Only gateway A fills the MD5 field, with the digest of user name and password.
        QCOMPARE(form(w)->编辑框MD5密码->text(),
                 gateway == GatewayA ? computeGatewayADigest("shop01", "secret") : QString());
    }

    void repeatedLoginRefreshesTheBalance() {
        SmsPlatformWindow* w = f->open();
        f->login(w, GatewayA, "100");
        // A refused repeat login raises its box but keeps the connection and the old balance. An
        // accepted one replaces the balance.
        f->gatewayA->enqueue("-3");
        form(w)->按钮登录系统->click();
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("账号或者密码不正确！请重新填写")});
        QCOMPARE(SmsDesk::status(w, 1, 0), QStringLiteral("连接状态：已连接"));
        QCOMPARE(SmsDesk::status(w, 1, 1), QStringLiteral("剩余短信：100条"));
        f->gatewayA->enqueue("77");
        form(w)->按钮登录系统->click();
        QCOMPARE(SmsDesk::status(w, 1, 1), QStringLiteral("剩余短信：77条"));
        // Two requests, because login() had cleared the record of the first.
        QCOMPARE(f->gatewayA->requestCount(), 2);
        QVERIFY(form(w)->单选框会员高速通道->isChecked());
        QVERIFY(!form(w)->单选框会员高速通道->isEnabled());
    }

    void allMembersAndRowActivation() {
        f->addPhones({"13800000001", "87654321", "13800000003"});
        SmsPlatformWindow* w = f->open();
        QCOMPARE(SmsDesk::status(w, 2, 0), QStringLiteral("共计会员数量：3名"));
        form(w)->选择框全部会员->click();
        // Ticking all members takes only the 11-digit numbers, each followed by a comma; 87654321
        // is left out.
        QCOMPARE(w->numbers(), QByteArray("13800000001,13800000003,"));
        // The box shows lines of whole entries.
        QCOMPARE(form(w)->编辑框发送短信会员->toPlainText().remove('\n'),
                 QStringLiteral("13800000001,13800000003,"));
        QCOMPARE(SmsDesk::status(w, 2, 1), QStringLiteral("以选中数量：2名"));

        // Activating the fixed-line row is refused, and it changes neither the list nor the tick.
        activate(form(w)->超级列表框会员联系方式, 1);
        QCOMPARE(f->boxes->lastText(), QStringLiteral("短信只支持手机号码"));
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("短信群发 "));
        QCOMPARE(SmsDesk::rowCount(form(w)->超级列表框会员联系方式), 3);
        QVERIFY(form(w)->选择框全部会员->isChecked());

        // One pick replaces the selection of all members and leaves the list.
        activate(form(w)->超级列表框会员联系方式, 2);
        QCOMPARE(w->numbers(), QByteArray("13800000003,"));
        QVERIFY(!form(w)->选择框全部会员->isChecked());
        QCOMPARE(SmsDesk::listColumn(form(w)->超级列表框会员联系方式, 1),
                 (QStringList{"13800000001", "87654321"}));
        activate(form(w)->超级列表框会员联系方式, 0);
        // Each further pick is appended after what the box already holds.
        QCOMPARE(w->numbers(), QByteArray("13800000003,13800000001,"));

        // Unticking empties the box and lists every member again.
        form(w)->选择框全部会员->click();
        // The first click ticks again after the pick cleared the tick; this second one unticks.
        form(w)->选择框全部会员->click();
        QVERIFY(w->numbers().isEmpty());
        QCOMPARE(SmsDesk::status(w, 2, 1), QStringLiteral("以选中数量：0名"));
        QCOMPARE(SmsDesk::rowCount(form(w)->超级列表框会员联系方式), 3);
        form(w)->按钮重选->click();
        QVERIFY(w->numbers().isEmpty());
    }

    // A list longer than the rows read at a time. "电话1234567" is 11 bytes
    // in GBK (13 in UTF-8): it passes the mobile test and goes out as GBK.
    void longListGivesEveryNumberOnce() {
        QStringList phones;
        // Every seventh member (i = 7, 14, …) has an 8-digit fixed line, so 21 of the 150 are not
        // mobiles and 129 are.
        for (int i = 1; i <= 150; ++i)
            phones << (i % 7 == 0 ? QStringLiteral("8765%1").arg(i, 4, 10, QLatin1Char('0'))
                                  : QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0')));
        // Index 130 (member 131) was a mobile and is replaced by text of 11 GBK bytes. It still
        // counts as a mobile, which keeps the total at 129.
        phones[130] = QStringLiteral("电话1234567");
        f->addPhones(phones);
        // The expected selection is every phone except the fixed lines (indexes where i % 7 == 6)
        // and the one left out, in list order, in GBK, each with a comma.
        const auto mobileNumbers = [&phones](int without) {
            QByteArray out;
            for (int i = 0; i < phones.size(); ++i)
                if (i != without && i % 7 != 6)
                    out += toGbk(phones[i]) + ',';
            return out;
        };
        SmsPlatformWindow* w = f->open();
        QTreeView* list = form(w)->超级列表框会员联系方式;
        QCOMPARE(SmsDesk::status(w, 2, 0), QStringLiteral("共计会员数量：150名"));
        QCOMPARE(SmsDesk::listColumn(list, 1), phones);
        QCOMPARE(SmsDesk::listColumn(list, 0).value(149), QStringLiteral("会员150"));

        form(w)->选择框全部会员->click();
        QCOMPARE(w->numbers(), mobileNumbers(-1));
        QCOMPARE(SmsDesk::status(w, 2, 1), QStringLiteral("以选中数量：129名"));

        // A row picked from the second block leaves the list; ticking again
        // takes every other number once.
        activate(list, 100);
        QCOMPARE(w->numbers(), toGbk(phones[100]) + ',');
        QStringList left = phones;
        left.removeAt(100);
        QCOMPARE(SmsDesk::listColumn(list, 1), left);
        form(w)->选择框全部会员->click();
        QCOMPARE(w->numbers(), mobileNumbers(100));

        // The fixed-line filter lists the 21 fixed lines and leaves out the 11-byte GBK entry.
        form(w)->选择框电话会员->click();
        QCOMPARE(SmsDesk::rowCount(list), 21);
        QVERIFY(!SmsDesk::listColumn(list, 1).contains(phones[130]));
    }

    // Thousands of members with gaps in the rowids, their phones sorting
    // against the rowids: every mobile number once, in list order; and a
    // short view of the same table.
    void thousandsInListOrder() {
        // 6000 members whose phones count down as rowids go up. Every ninth gets a short 8765
        // number; the rest get 11-digit 139 numbers, from 13900005999 down.
        QVERIFY(f->db()->execute(
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 6000) "
                           "insert into huiyuanxinxi (卡类型, 卡号, 姓名, 联系方式, 开卡时间) "
                           "select '积分卡', printf('K%05d', i), '会员' || i, "
                           "case when i % 9 = 0 then '8765' || i else printf('139%08d', 6000 - i) end, "
                           "'2009-12-01' from n")));
        // Deleting every rowid ending in 3 removes 600 rows and leaves gaps, so 5400 remain.
        QVERIFY(f->db()->execute(QStringLiteral("delete from huiyuanxinxi where rowid % 10 = 3")));
        // Recomputes the expected selection from the table itself: the 11-byte phones in rowid
        // order.
        const auto expected = [this](const QString& where) {
            QByteArray out;
            int count = 0;
            f->db()->forEach(QStringLiteral("select 联系方式 from huiyuanxinxi ") + where + " order by rowid",
                             {}, [&](const SqlConnection::Row& row) {
                                 const QByteArray phone = row.text(0).toUtf8();
                                 if (phone.size() == 11) {
                                     out += phone + ',';
                                     ++count;
                                 }
                             });
            return std::make_pair(out, count);
        };
        const auto [all, mobiles] = expected({});
        // 66 of the deleted rows were multiples of 9, so 600 short numbers remain and 5400 − 600 =
        // 4800 are mobiles.
        QCOMPARE(mobiles, 5400 - 5400 / 9);
        SmsPlatformWindow* w = f->open();
        QCOMPARE(SmsDesk::status(w, 2, 0), QStringLiteral("共计会员数量：5400名"));
        form(w)->选择框全部会员->click();
        QCOMPARE(w->numbers(), all);
        QCOMPARE(SmsDesk::status(w, 2, 1), QStringLiteral("以选中数量：%1名").arg(mobiles));

        // The birthday view lists a few of them.
        QVERIFY(f->db()->execute(
            QStringLiteral("update huiyuanxinxi set 生日 = ? where rowid in (5999, 17, 2000)"),
            {solarDateText(f->clock->today())}));
        form(w)->选择框全部会员->click(); // off: the whole list again
        form(w)->选择框生日会员->click();
        QCOMPARE(SmsDesk::rowCount(form(w)->超级列表框会员联系方式), 3);
        // Ticking all while the birthday view is shown takes only those three numbers, in rowid
        // order: 17, 2000, 5999.
        form(w)->选择框全部会员->click();
        QCOMPARE(w->numbers(), expected(QStringLiteral("where rowid in (5999, 17, 2000)")).first);
    }

    // Rowids over the whole 64-bit range (a hand-edited database): every
    // member listed once in key order, every mobile number once in list order.
    void keysOverTheWholeRange() {
        f->addPhones({"13800000001", "13800000002", "13800000003"});
        // Rows 3, 2 and 1 get the smallest, zero and the largest 64-bit keys, so key order is the
        // reverse of insertion order.
        QVERIFY(rekeyRow(*f->db(), "huiyuanxinxi", 3, std::numeric_limits<qint64>::min()));
        QVERIFY(rekeyRow(*f->db(), "huiyuanxinxi", 2, 0));
        QVERIFY(rekeyRow(*f->db(), "huiyuanxinxi", 1, std::numeric_limits<qint64>::max()));
        SmsPlatformWindow* w = f->open();
        QCOMPARE(SmsDesk::listColumn(form(w)->超级列表框会员联系方式, 1),
                 (QStringList{"13800000003", "13800000002", "13800000001"}));
        form(w)->选择框全部会员->click();
        QCOMPARE(w->numbers(), QByteArray("13800000003,13800000002,13800000001,"));
    }

    void typedNumbersAndCount() {
        SmsPlatformWindow* w = f->open();
        // Adding with an empty entry box is refused.
        form(w)->按钮添加号码->click();
        QCOMPARE(f->boxes->lastText(), QStringLiteral("请输入需要添加的号码"));
        form(w)->编辑框添加号码->setText(QStringLiteral("13800000002"));
        form(w)->按钮添加号码->click();
        QCOMPARE(SmsDesk::status(w, 2, 1), QStringLiteral("以选中数量：1名"));
        // Adding the same text again appends it with no separator. The resulting 22 bytes count as
        // 2 numbers (22/12 ≈ 1.83).
        form(w)->按钮添加号码->click();
        QCOMPARE(w->numbers(), QByteArray("1380000000213800000002"));
        QCOMPARE(form(w)->标签判断手机号码数量->text(), QStringLiteral("2"));
        // The entry box keeps its text after an add.
        QCOMPARE(form(w)->编辑框添加号码->text(), QStringLiteral("13800000002"));
    }

    void filters() {
        f->addPhones({"13800000001", "87654321", "", "13800000004"});
        // K0001's birthday is the solar text for 5 January and K0004's a lunar text. K0003 has an
        // empty birthday and no phone.
        f->db()->execute("update huiyuanxinxi set 生日 = '1月5日' where 卡号 = 'K0001'");
        f->db()->execute("update huiyuanxinxi set 生日 = '正月初五' where 卡号 = 'K0004'");
        f->db()->execute("update huiyuanxinxi set 生日 = '' where 卡号 = 'K0003'");
        f->setTodayLunar(QString());
        SmsPlatformWindow* w = f->open();
        QTreeView* list = form(w)->超级列表框会员联系方式;

        // 5 January: the solar text only, an empty lunar caption lists nobody more.
        form(w)->选择框生日会员->click();
        QCOMPARE(SmsDesk::listColumn(list, 1), QStringList{"13800000001"});
        QCOMPARE(SmsDesk::status(w, 2, 0), QStringLiteral("共计会员数量：4名"));
        form(w)->选择框全部会员->click(); // the birthday members' numbers
        QCOMPARE(w->numbers(), QByteArray("13800000001,"));
        // Ticking all members clears the birthday tick.
        QVERIFY(!form(w)->选择框生日会员->isChecked());
        f->setTodayLunar(QStringLiteral("正月初五"));
        form(w)->选择框生日会员->click();
        QCOMPARE(SmsDesk::listColumn(list, 1), (QStringList{"13800000001", "13800000004"}));

        form(w)->选择框生日会员->click(); // untick: all again
        // The birthday filter reads the clock when clicked. On 15 January the solar text no longer
        // matches and the lunar caption matches nobody, so a box is shown.
        f->clock->set(QDateTime(QDate(2010, 1, 15), QTime(9, 0)));
        f->setTodayLunar(QStringLiteral("腊月初一"));
        f->boxes->clear();
        form(w)->选择框生日会员->click();
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("没有会员要过生日")});
        // With no birthdays found, the list stays as it was.
        QCOMPARE(SmsDesk::rowCount(list), 4);

        form(w)->选择框电话会员->click();
        // The fixed line and the empty phone both count as non-mobile.
        QCOMPARE(SmsDesk::listColumn(list, 1), (QStringList{"87654321", ""}));
        QCOMPARE(SmsDesk::status(w, 2, 0), QStringLiteral("共计会员数量：4名"));
        QVERIFY(!form(w)->选择框生日会员->isChecked() && !form(w)->选择框全部会员->isChecked());
        QCOMPARE(w->numbers(), QByteArray("13800000001,")); // the box is not touched
        form(w)->选择框电话会员->click();
        QCOMPARE(SmsDesk::rowCount(list), 4);
    }

    // Each list the window reads shows the database message when the read
    // fails, never an empty list as if there were no members.
    void failedReadsAreMessages() {
        f->addPhones({"13800000001", "87654321"});
        SmsPlatformWindow* w = f->open();
        QTreeView* list = form(w)->超级列表框会员联系方式;
        QCOMPARE(SmsDesk::rowCount(list), 2);
        // Three clicks, each of which reads the member list again.
        const std::function<void()> reads[] = {
            [w] { form(w)->选择框电话会员->click(); }, // the fixed-line members
            [w] { form(w)->选择框电话会员->click(); }, // untick: every member again
            [w] { form(w)->选择框生日会员->click(); }, // today's birthdays
        };
        for (const auto& read : reads) {
            f->boxes->clear();
            // Only the first statement the click runs fails, and failNthStatement(0) follows
            // straight after so that later reads succeed.
            failNthStatement(1);
            read();
            failNthStatement(0);
            QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("数据库连接失败！")});
            QCOMPARE(f->boxes->boxes().last().icon, MsgIcon::Warning);
        }
        // The last failed read leaves the list empty instead of stale.
        QCOMPARE(SmsDesk::rowCount(list), 0);

        // The template list read again after a template is saved: its last statement.
        form(w)->编辑框发送短信内容->setPlainText(QStringLiteral("周末八折"));
        // The call before the clicks sets the starting point. The one after gives how many
        // statements one save with its untick ran.
        statementsRun();
        form(w)->选择框保存发送内容->click();
        form(w)->选择框保存发送内容->click();
        const int statements = statementsRun();
        QCOMPARE(form(w)->超级列表框短信模板->topLevelItemCount(), 1);
        f->boxes->clear();
        // Failing the last of those statements hits the re-read of the templates: the insert
        // succeeds and reports it, then the read fails and empties the list.
        failNthStatement(statements);
        form(w)->选择框保存发送内容->click();
        failNthStatement(0);
        QCOMPARE(f->boxes->texts(), (QStringList{QStringLiteral("短信已成功添加到短信模板"),
                                                 QStringLiteral("数据库连接失败！")}));
        QCOMPARE(form(w)->超级列表框短信模板->topLevelItemCount(), 0);
    }

    void savedListImportsBack() {
        f->addPhones({"13800000001", "87654321", "13800000003"});
        SmsPlatformWindow* w = f->open();
        form(w)->选择框保存发送手机号码->click(); // empty box: on ticking
        form(w)->选择框保存发送手机号码->click(); // and on unticking
        QCOMPARE(f->boxes->texts(), QStringList(2, QStringLiteral("号码列表不能为空！请选择后保存")));
        f->boxes->clear();

        form(w)->选择框全部会员->click();
        // A typed entry with its own CR LF goes into the box as it is, and into the file
        // unchanged.
        form(w)->编辑框添加号码->setText(QStringLiteral("张三\r\n"));
        form(w)->按钮添加号码->click();
        const QByteArray saved = w->numbers();
        form(w)->选择框保存发送手机号码->click();
        const QString file = f->dir->file("会员联系信息.txt");
        QCOMPARE(f->boxes->texts(),
                 QStringList{QStringLiteral("会员联系信息成功保存在：") + f->dir->path() + "/会员联系信息"});
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), saved);
        // The saved file gives no read to group or others and no write to others.
        QCOMPARE(written.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        form(w)->选择框保存发送手机号码->click(); // untick with a filled box: nothing
        QCOMPARE(f->boxes->count(), 1);

        const QString count = SmsDesk::status(w, 2, 1);
        form(w)->按钮重选->click();
        FakeFileDialogs dialogs;
        form(w)->按钮导入->click(); // cancelled
        QVERIFY(w->numbers().isEmpty());
        dialogs.nextPath = file;
        form(w)->按钮导入->click();
        QCOMPARE(w->numbers(), saved);
        // Importing the saved bytes restores the same selection and the same count.
        QCOMPARE(SmsDesk::status(w, 2, 1), count);
        // The dialog receives this filter string as it stands.
        QCOMPARE(dialogs.lastFilter, QStringLiteral("(*.txt)|*.txt"));
    }

    void unwritableSaveTellsTheTruth() {
        QDir(f->dir->path()).mkdir("会员联系信息.txt"); // a folder where the file goes
        SmsPlatformWindow* w = f->open();
        form(w)->编辑框添加号码->setText(QStringLiteral("13800000002,"));
        form(w)->按钮添加号码->click();
        form(w)->选择框保存发送手机号码->click();
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("文件保存失败！请检查保存路径及磁盘空间")});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("短信群发"));
    }

    // A save goes beside the old list and replaces it only when whole.
    void failedSaveKeepsTheOldList_data() {
        QTest::addColumn<bool>("diskFull"); // else the folder cannot be written
        QTest::addColumn<int>("numbers");   // of the new list
        // 12000 bytes fail in the last flush, 60000 in the write itself.
        QTest::newRow("disk full at 8192 of 12000") << true << 1000;
        QTest::newRow("disk full at 8192 of 60000") << true << 5000;
        QTest::newRow("folder read-only") << false << 1000;
    }
    void failedSaveKeepsTheOldList() {
        QFETCH(bool, diskFull);
        QFETCH(int, numbers);
        SmsPlatformWindow* w = f->open();
        // A first save of 300 numbers, 300 × 12 = 3600 bytes, makes the old list that each failure
        // must leave alone.
        f->importNumbers(w, toGbk(numberList(300)));
        form(w)->选择框保存发送手机号码->click();
        // Unticking with a filled box does nothing, so the next click ticks and saves again.
        form(w)->选择框保存发送手机号码->click();
        const QString file = f->dir->file("会员联系信息.txt");
        const QByteArray old = bytesOf(file);
        QCOMPARE(old.size(), 3600);

        form(w)->按钮重选->click();
        f->importNumbers(w, toGbk(numberList(numbers)));
        f->boxes->clear();
        {
            const FilePermissionsApplied applied;
            QVERIFY(applied.isValid());
            const QString folder = f->dir->path();
            std::optional<FileSizeLimit> limit;
            if (diskFull)
                limit.emplace(8192);
            else
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            form(w)->选择框保存发送手机号码->click();
            // Write access comes back inside the block, and the size limit ends with it, so the
            // checks and cleanup that follow can use the folder.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("文件保存失败！请检查保存路径及磁盘空间")});
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("短信群发"));
        // The old bytes survive the failed save.
        QVERIFY(bytesOf(file) == old);
        // No partial or temporary file is left beside the list, hidden ones included.
        QCOMPARE(QDir(f->dir->path()).entryList({"会员联系信息*"}, QDir::Files | QDir::Hidden),
                 QStringList{"会员联系信息.txt"});
    }

    // What leaves the box is the numbers text of the selection as the mouse
    // makes it: the box's own line ends go nowhere, the list's own line
    // breaks go along.
    void copiesAreTheNumbersText() {
        SmsPlatformWindow* w = f->open();
        // The list's own text has a CR LF, a tab and a lone CR between numbers.
        const QString own = QStringLiteral("张三\r\n李\t四\r");
        const QString numbers = numberList(40) + own + numberList(7);
        f->importNumbers(w, toGbk(numbers));
        NumbersBox* box = form(w)->编辑框发送短信会员;
        QVERIFY(box->lineCount() > 10);
        // The shown text has no CR at all. Without its LFs it equals the list with all CRs and LFs
        // taken out, so the display adds only LFs.
        QCOMPARE(box->toPlainText().remove('\n'), QString(numbers).remove('\r').remove('\n'));
        QWidget* view = box->viewport();
        const auto copiedDrag = [box, view](QPoint from, QPoint to) {
            box->select(0, 0); // a press in a selection would drag it
            QGuiApplication::clipboard()->clear();
            QTest::mousePress(view, Qt::LeftButton, {}, from);
            QTest::mouseMove(view, to);
            QTest::mouseRelease(view, Qt::LeftButton, {}, to);
            box->copy();
            return QGuiApplication::clipboard()->text();
        };
        const auto lineStart = [box](int line) {
            // Two pixels down keeps the point inside the line's rectangle.
            return box->lineRect(line).topLeft().toPoint() + QPoint(0, 2);
        };
        const auto lineEnd = [box](int line) {
            // One pixel in from the right edge keeps the point on the line.
            return box->lineRect(line).topRight().toPoint() + QPoint(-1, 2);
        };
        // Two whole lines, downwards and upwards.
        QCOMPARE(copiedDrag(lineStart(1), lineEnd(2)), box->lineText(1) + box->lineText(2));
        // Dragging upwards copies the same text as dragging downwards.
        QCOMPARE(copiedDrag(lineEnd(2), lineStart(1)), box->lineText(1) + box->lineText(2));
        QCOMPARE(copiedDrag(lineEnd(0), lineStart(1)), QString()); // the line end alone
        // Across the list's own breaks: they go along, alone too.
        int ownLine = 0;
        while (ownLine < box->lineCount() && !box->lineText(ownLine).endsWith(QStringLiteral("张三")))
            ++ownLine;
        QCOMPARE(box->lineText(ownLine), QStringLiteral("13800000040,张三"));
        QCOMPARE(box->lineText(ownLine + 1), QStringLiteral("李\t四"));
        // Scrolls the list's own break into view; the next check confirms that three lines further
        // down are on screen.
        box->verticalScrollBar()->setValue(ownLine);
        QVERIFY(!box->lineRect(ownLine + 3).isEmpty());
        // Only the list's own CR LF between the two lines is copied.
        QCOMPARE(copiedDrag(lineEnd(ownLine), lineStart(ownLine + 1)), QStringLiteral("\r\n"));
        QCOMPARE(copiedDrag(lineStart(ownLine + 1), lineStart(ownLine + 2)), QStringLiteral("李\t四\r"));
        QCOMPARE(copiedDrag(lineStart(ownLine + 1), lineEnd(ownLine + 3)),
                 QStringLiteral("李\t四\r") + box->lineText(ownLine + 2) + box->lineText(ownLine + 3));
        // selectedNumbers holds the same text the copy gives. The two lines after the break hold
        // the first six of the seven trailing numbers.
        QCOMPARE(box->selectedNumbers(), QStringLiteral("李\t四\r") + numberList(6));
        // A double click takes the word under it: digits joined by commas are one.
        QTest::mouseDClick(view, Qt::LeftButton, {}, lineStart(ownLine + 2) + QPoint(3, 0));
        // The word is the line's digits and commas without its final comma.
        QCOMPARE(box->selectedNumbers(), box->lineText(ownLine + 2).chopped(1));
        // Everything, by the keys.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        // Select all and copy give back the list exactly, with its own CR LF and lone CR.
        QCOMPARE(QGuiApplication::clipboard()->text(), numbers);
    }

    // Lines of whole entries for the box's width, and the end of a long list in reach.
    void linesFollowTheBoxWidth() {
        SmsPlatformWindow* w = f->open();
        NumbersBox* box = form(w)->编辑框发送短信会员;
        f->importNumbers(w, toGbk(numberList(1000)));
        const int narrow = box->lineCount();
        // At the box's starting width, 1000 numbers take more than 100 lines.
        QVERIFY(narrow > 100);
        box->resize(box->width() * 2, box->height());
        const int wide = box->lineCount();
        // Doubling the width must bring the line count below two thirds of what it was.
        QVERIFY(wide < narrow * 2 / 3);
        for (int line = 0; line < wide; ++line)
            QVERIFY(box->lineText(line).endsWith(','));
        // Rewrapping only moves the LFs; the numbers themselves are unchanged.
        QCOMPARE(box->toPlainText().remove('\n'), numberList(1000));
        QScrollBar* bar = box->verticalScrollBar();
        bar->setValue(bar->maximum());
        const QRectF last = box->lineRect(wide - 1);
        QVERIFY(!last.isEmpty());
        // At the bottom of the scroll range the last line is wholly visible.
        QVERIFY(last.bottom() <= box->viewport()->height());
        QVERIFY(box->lineRect(bar->maximum() - 1).isEmpty()); // scrolled past
    }

    void exportOfTheListAsItShows() {
        f->addPhones({"13800000001", "87654321", "13800000003"});
        SmsPlatformWindow* w = f->open();
        FakeFileDialogs dialogs;
        form(w)->选择框导出到excel->click(); // cancelled
        QCOMPARE(f->boxes->count(), 0);
        const QString path = f->dir->file("contacts.xls");
        dialogs.nextPath = path;
        form(w)->选择框导出到excel->click();
        QCOMPARE(dialogs.lastProposed.section('/', -1), QStringLiteral("会员联系信息.xls"));
        // The export shows its line break as the message box does.
        QCOMPARE(f->boxes->lastText(), QStringLiteral("会员信息成功保存到：\n") + path);
        QCOMPARE(f->boxes->lastTitle(), QStringLiteral("数据保存"));
        // Column A holds names and column B phones, one row per listed member, with no header row.
        XlsReadBack xls(path);
        QVERIFY2(xls.ok(), qPrintable(xls.error()));
        QCOMPARE(xls.rowCount(), 3);
        QCOMPARE(xls.columnCount(), 2);
        QCOMPARE(xls.text("A1"), QStringLiteral("会员1"));
        QCOMPARE(xls.text("B2"), QStringLiteral("87654321"));
        QCOMPARE(xls.text("B3"), QStringLiteral("13800000003"));
        // Cells use Garamond at size 14, not bold.
        QCOMPARE(xls.fontName("B3"), QStringLiteral("Garamond"));
        QCOMPARE(xls.fontSize("A1"), 14.0);
        QVERIFY(!xls.bold("A1"));

        // Unticking exports as well; picked rows are not in the file.
        activate(form(w)->超级列表框会员联系方式, 0);
        // The earlier file is removed first, so the read-back sees only the new export.
        QFile::remove(path);
        form(w)->选择框导出到excel->click();
        XlsReadBack again(path);
        QVERIFY2(again.ok(), qPrintable(again.error()));
        // Member 1 was picked off the list, so two rows remain, starting with 会员2.
        QCOMPARE(again.rowCount(), 2);
        QCOMPARE(again.text("A1"), QStringLiteral("会员2"));
    }

    void templates() {
        // Templates stored with gapped IDs: 4, 9 and 12.
        for (const auto& [id, text] :
             {std::pair{4, "生日快乐"}, std::pair{9, "新年好"}, std::pair{12, "中秋快乐"}})
            f->db()->execute("insert into duanxinmoban (ID, 短信模板) values (?, ?)",
                             {id, QString::fromUtf8(text)});
        SmsPlatformWindow* w = f->open();
        QTreeWidget* list = form(w)->超级列表框短信模板;
        // Column 0 numbers the rows from 1, while the hidden column 2 keeps each database ID.
        QCOMPARE(templateText(w, 0), QStringLiteral("1|2|3"));
        QCOMPARE(templateText(w, 2), QStringLiteral("4|9|12"));
        QVERIFY(list->isColumnHidden(2));

        // No row selected: no menu.
        Q_EMIT list->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(!w->templateMenu()->isVisible());
        list->setCurrentItem(list->topLevelItem(1));
        Q_EMIT list->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(w->templateMenu()->isVisible());
        w->templateMenu()->hide();
        // The menu's first action deletes the selected template.
        QAction* remove = w->templateMenu()->actions().value(0);
        QCOMPARE(remove->text(), QStringLiteral("删除"));
        // Cancel on the confirmation keeps all three rows.
        f->boxes->answer(MsgButton::Cancel);
        remove->trigger();
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("您确定删除此项模板信息吗？")});
        QCOMPARE(f->rows("duanxinmoban"), 3);
        f->boxes->clear();
        // The confirmation is no longer answered Cancel, so ID 9 is deleted and the remaining rows
        // are numbered again from 1.
        remove->trigger();
        QCOMPARE(f->boxes->texts(), (QStringList{QStringLiteral("您确定删除此项模板信息吗？"),
                                                 QStringLiteral("短信模板删除成功")}));
        QCOMPARE(f->db()->scalar("select count(*) from duanxinmoban where ID = 9").toInt(), 0);
        QCOMPARE(templateText(w, 0), QStringLiteral("1|2"));
        QCOMPARE(templateText(w, 2), QStringLiteral("4|12"));

        // Picking replaces the message; the counter follows.
        form(w)->编辑框发送短信内容->setPlainText(QStringLiteral("typed"));
        activate(list, 1);
        QCOMPARE(form(w)->编辑框发送短信内容->toPlainText(), QStringLiteral("中秋快乐"));
        QCOMPARE(form(w)->标签当前输入字数->text(), QStringLiteral("当前输入字数：4个"));

        f->boxes->clear();
        form(w)->编辑框发送短信内容->setPlainText(QStringLiteral("早安\n问候"));
        form(w)->选择框保存发送内容->click();
        form(w)->选择框保存发送内容->click(); // untick: nothing
        form(w)->编辑框发送短信内容->clear();
        form(w)->选择框保存发送内容->click(); // an empty template is stored too
        QCOMPARE(f->boxes->texts(), QStringList(2, QStringLiteral("短信已成功添加到短信模板")));
        // New templates follow the old ones, and the LF is kept as typed.
        QCOMPARE(templateText(w, 1), QStringLiteral("生日快乐|中秋快乐|早安\n问候|"));
        QCOMPARE(templateText(w, 0), QStringLiteral("1|2|3|4"));
    }

    void refusedTemplateStoreIsReported() {
        // A trigger aborts every insert into the template table.
        QVERIFY(f->failOn("before insert on duanxinmoban"));
        SmsPlatformWindow* w = f->open();
        form(w)->编辑框发送短信内容->setPlainText(QStringLiteral("x"));
        form(w)->选择框保存发送内容->click();
        QCOMPARE(f->boxes->texts(), QStringList{QStringLiteral("短信模板添加失败")});
        QCOMPARE(form(w)->超级列表框短信模板->topLevelItemCount(), 0);
    }

    void counter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // The count is in characters, not bytes: three Chinese characters and two digits give 5.
        QTest::newRow("3 Chinese 2 digits")
            << QStringLiteral("你好吗12") << QStringLiteral("当前输入字数：5个");
        QTest::newRow("line break counts CR LF")
            << QStringLiteral("a\nb") << QStringLiteral("当前输入字数：3个");
        QTest::newRow("empty") << QString() << QStringLiteral("当前输入字数：0个");
    }
    void counter() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        SmsPlatformWindow* w = f->open();
        // Before any edit the label shows its opening caption, which is worded differently from
        // the count text.
        QCOMPARE(form(w)->标签当前输入字数->text(), QStringLiteral("当前已输入字数："));
        // Setting x first means every row, the empty one included, changes the text, so the count
        // is worked out again.
        form(w)->编辑框发送短信内容->setPlainText(QStringLiteral("x"));
        form(w)->编辑框发送短信内容->setPlainText(text);
        QCOMPARE(form(w)->标签当前输入字数->text(), shown);
    }
};

QTEST_MAIN(TestSmsPlatform)
#include "tst_smsplatform.moc"
