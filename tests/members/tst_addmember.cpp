/*
 * Drives the member-add window over a CardDesk and checks what it stores, shows and refuses. init
 * gives each test a fresh desk holding one issued points card with an ID number and one number in
 * the lost-card records, then a new window parented to the desk's main widget; cleanup drops the
 * window before the desk. A test fills the window through ui(), queues message-box answers on the
 * recorder, clicks add, and reads back the member table, the operation log, the card-number
 * counter setting and the boxes shown. Each _data slot feeds its rows to the test of the same
 * name, one run per row.
 */
#include "carddesk.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "members/addmemberwindow.h"
#include "services/settingsstore.h"

#include "ui_addmemberwindow.h"
#include "uidriver.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {
// Placed by init: a number in the lost-card records, the card already issued, and the ID number
// that card carries. The refusal rows reuse them to reach the lost, duplicate-number and ID
// checks.
const QString kLostNumber = QStringLiteral("L200");
const QString kIssuedNumber = QStringLiteral("A100");
const QString kUsedIdNumber = QStringLiteral("350100199001010011");
} // namespace

class TestAddMember : public QObject {
    Q_OBJECT

    std::unique_ptr<CardDesk> m_desk;
    // Declared after the desk and reset before it in cleanup: the window is built over the desk's
    // front desk and is a child of its main widget, so destroying the desk first would delete the
    // window while this pointer still owns it.
    std::unique_ptr<AddMemberWindow> m_window;

    // The window's generated form; every field is reached through it.
    Ui::AddMemberWindow* ui() const { return form(m_window); }
    MessageRecorder& boxes() { return m_desk->boxes; }

    // Fills the window as an operator would; an empty type picks none.
    void fill(const QString& type, const QString& card, const QString& name) {
        ui()->编辑框卡号->setText(card);
        ui()->组合框卡类型->setCurrentIndex(ui()->组合框卡类型->findText(type));
        ui()->编辑框姓名->setText(name);
    }
    // Member rows; init leaves exactly one, so 1 means nothing was added and 3 means two adds.
    int members() { return m_desk->count(QStringLiteral("huiyuanxinxi")); }

private Q_SLOTS:
    void init() {
        m_desk = std::make_unique<CardDesk>();
        QVERIFY(m_desk->isValid());
        QVERIFY(m_desk->addMember(kIssuedNumber));
        // No where clause: the only member, A100, gets the ID number that the stored-value refusal
        // later collides with.
        QVERIFY(m_desk->run(QStringLiteral("update huiyuanxinxi set 证件号码 = ?"), {kUsedIdNumber}));
        QVERIFY(m_desk->addLostNumber(kLostNumber));
        // Parented to the desk's main widget, where the sidebar would open the dialog.
        m_window = std::make_unique<AddMemberWindow>(m_desk->desk, &m_desk->main);
    }
    void cleanup() {
        m_window.reset();
        m_desk.reset();
    }

    void opensEmptyWithTheLunarLists() {
        QCOMPARE(m_window->windowTitle(), QStringLiteral("会员添加窗口"));
        // Lunar is chosen on open: its two lists show and the solar ones are hidden.
        QVERIFY(ui()->单选框农历->isChecked());
        QVERIFY(!ui()->组合框生日月农历->isHidden());
        QVERIFY(!ui()->组合框生日日农历->isHidden());
        QVERIFY(ui()->组合框生日月公历->isHidden());
        QVERIFY(ui()->组合框生日日公历->isHidden());
        // 30 lunar days against 31 solar; index 19 is the twentieth lunar day, written 廿十, and
        // month index 10 is 冬月.
        QCOMPARE(ui()->组合框生日日农历->count(), 30);
        QCOMPARE(ui()->组合框生日日农历->itemText(19), QStringLiteral("廿十"));
        QCOMPARE(ui()->组合框生日月农历->itemText(10), QStringLiteral("冬月"));
        QCOMPARE(ui()->组合框生日日公历->count(), 31);
        // Three card types, with no type and no sex chosen, so the operator has to pick both.
        QCOMPARE(ui()->组合框卡类型->count(), 3);
        QCOMPARE(ui()->组合框卡类型->currentIndex(), -1);
        QCOMPARE(ui()->组合框性别->currentIndex(), -1);
        QCOMPARE(ui()->编辑框消费密码->echoMode(), QLineEdit::Password);
        QCOMPARE(ui()->编辑框确认密码->echoMode(), QLineEdit::Password);
        QVERIFY(ui()->标签编号->isHidden());
        QVERIFY(ui()->标签生日时间->isHidden());
        // The expiry date box opens on the desk clock's day, 2010-01-05.
        QCOMPARE(ui()->日期框到期时间->date(), QDate(2010, 1, 5));
        QCOMPARE(ui()->超级按钮随机编号->toolTip(), QStringLiteral("随机编写号码"));
    }

    void mnemonicFollowsTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mnemonic");
        QTest::newRow("two characters") << "张三"
                                        << "zs";
        QTest::newRow("three characters") << "王小明"
                                          << "wxm";
        QTest::newRow("latin then chinese") << "Tom张"
                                            << "Tomz";
        QTest::newRow("no initial consonant") << "安"
                                              << "";
        QTest::newRow("full-width comma kept") << "张，"
                                               << "z，";
        QTest::newRow("cleared") << ""
                                 << "";
    }
    void mnemonicFollowsTheName() {
        QFETCH(QString, name);
        QFETCH(QString, mnemonic);
        // A code typed by hand is replaced by the next change of the name,
        // which is always coded whole.
        ui()->编辑框姓名->setText(QStringLiteral("李") + name);
        ui()->编辑框助记码->setText(QStringLiteral("typed"));
        ui()->编辑框姓名->setText(name);
        QCOMPARE(ui()->编辑框助记码->text(), mnemonic);
    }

    void serialNumbersComeFromTheCounter() {
        // No counter file exists yet under the program directory.
        QVERIFY(!QFile::exists(m_desk->dir.file(QStringLiteral("dasj/xh.ini"))));
        ui()->超级按钮随机编号->click();
        // The serial shown is one past the stored counter: counter 100000 gives 86-100001.
        QCOMPARE(ui()->编辑框卡号->text(), QStringLiteral("86-100001"));
        QCOMPARE(readSetting(Settings::CardNumberCounter), QStringLiteral("100000"));
        ui()->超级按钮随机编号->click(); // the counter does not move before the add
        QCOMPARE(ui()->编辑框卡号->text(), QStringLiteral("86-100001"));

        fill(QStringLiteral("积分卡"), ui()->编辑框卡号->text(), QStringLiteral("张三"));
        ui()->按钮确定添加->click();
        QCOMPARE(m_desk->memberText(QStringLiteral("86-100001"), QStringLiteral("姓名")),
                 QStringLiteral("张三"));
        // The add moves the counter on to the serial it used, 100001.
        QCOMPARE(readSetting(Settings::CardNumberCounter), QStringLiteral("100001"));

        // The window was emptied for the next member; a typed number leaves the counter alone.
        QVERIFY(ui()->标签编号->text().isEmpty());
        fill(QStringLiteral("积分卡"), QStringLiteral("C300"), QStringLiteral("李四"));
        ui()->按钮确定添加->click();
        QCOMPARE(m_desk->memberText(QStringLiteral("C300"), QStringLiteral("姓名")), QStringLiteral("李四"));
        QCOMPARE(readSetting(Settings::CardNumberCounter), QStringLiteral("100001"));

        ui()->超级按钮随机编号->click();
        // The next serial is one past the new counter, 100001 + 1.
        QCOMPARE(ui()->编辑框卡号->text(), QStringLiteral("86-100002"));
    }

    // Only a serial handed out moves the counter, whatever the hidden label holds.
    void theHiddenSerialIsWrittenNotRead() {
        // No serial was handed out, so the text put in the hidden label is never used and no
        // counter setting is created.
        ui()->标签编号->setText(QStringLiteral("100500"));
        fill(QStringLiteral("积分卡"), QStringLiteral("C300"), QStringLiteral("李四"));
        ui()->按钮确定添加->click();
        QCOMPARE(m_desk->memberText(QStringLiteral("C300"), QStringLiteral("姓名")), QStringLiteral("李四"));
        QVERIFY(!settingExists(Settings::CardNumberCounter));
    }

    void aRefusedAddStillUsesUpItsSerial() {
        ui()->超级按钮随机编号->click();
        // Refused for the missing type, yet the counter already reads 100001: the handed-out
        // serial is used up though no member is stored.
        ui()->按钮确定添加->click(); // no card type
        QCOMPARE(boxes().lastText(), QStringLiteral("请选择会员卡类型！"));
        QCOMPARE(readSetting(Settings::CardNumberCounter), QStringLiteral("100001"));
        QCOMPARE(members(), 1);
    }

    void refusals_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idNumber");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("uses");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        // Icons are compared as ints, the type of the icon column.
        const int info = int(MsgIcon::Information);
        const int error = int(MsgIcon::Critical);
        const QString add = QStringLiteral("会员添加");
        const QString failed = QStringLiteral("会员添加失败");
        // Each row breaks one rule and fills in the fields the other checks need; the stored-value
        // rows give ID, password, repetition and amount, leaving out only the one tested.
        QTest::newRow("blank card number") << "积分卡"
                                           << "  "
                                           << "张三"
                                           << ""
                                           << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "会员卡不能为空！" << add << info;
        QTest::newRow("no card type") << ""
                                      << "B1"
                                      << "张三"
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "请选择会员卡类型！" << add << info;
        QTest::newRow("blank name") << "积分卡"
                                    << "B1"
                                    << " "
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "会员姓名不能为空！" << add << info;
        // 安 codes to an empty mnemonic, so the generated code itself fails the check.
        QTest::newRow("empty mnemonic") << "积分卡"
                                        << "B1"
                                        << "安"
                                        << ""
                                        << ""
                                        << ""
                                        << ""
                                        << ""
                                        << "会员姓名助记码不能为空！" << add << info;
        QTest::newRow("stored value without ID") << "消费卡"
                                                 << "B1"
                                                 << "张三"
                                                 << ""
                                                 << "1"
                                                 << "1"
                                                 << "9"
                                                 << ""
                                                 << "请输入证件号码！" << add << info;
        QTest::newRow("stored value without password") << "消费卡"
                                                       << "B1"
                                                       << "张三"
                                                       << "X1"
                                                       << ""
                                                       << "1"
                                                       << "9"
                                                       << ""
                                                       << "请输入消费卡密码！" << add << info;
        QTest::newRow("stored value without repetition") << "消费卡"
                                                         << "B1"
                                                         << "张三"
                                                         << "X1"
                                                         << "1"
                                                         << ""
                                                         << "9"
                                                         << ""
                                                         << "请输入消费卡确认密码！" << add << info;
        QTest::newRow("stored value without amount") << "消费卡"
                                                     << "B1"
                                                     << "张三"
                                                     << "X1"
                                                     << "1"
                                                     << "1"
                                                     << " "
                                                     << ""
                                                     << "请输入消费卡存储金额！" << add << info;
        // The count-card refusal carries its own title, 会员卡添加.
        QTest::newRow("count card without uses") << "次数卡"
                                                 << "B1"
                                                 << "张三"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "9"
                                                 << ""
                                                 << "请输入次数卡存储次数！"
                                                 << "会员卡添加" << info;
        // Mismatched passwords are a warning under their own title.
        QTest::newRow("passwords differ") << "消费卡"
                                          << "B1"
                                          << "张三"
                                          << "X1"
                                          << "123"
                                          << "124"
                                          << "9"
                                          << ""
                                          << "两次输入密码不一致！请重新输入"
                                          << "输入密码错误" << int(MsgIcon::Warning);
        QTest::newRow("card number is the name") << "积分卡"
                                                 << "张三"
                                                 << "张三"
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << ""
                                                 << "卡号和姓名不可以重复，请重新输入" << add << info;
        // A stored-value card may not reuse the ID number A100 carries; a points card may, as a
        // later test shows.
        QTest::newRow("second stored value card with the ID")
            << "消费卡"
            << "B1"
            << "张三" << kUsedIdNumber << "1"
            << "1"
            << "9"
            << ""
            << "此证件号码已注册！请更换证件号码！" << add << error;
        QTest::newRow("card number in use") << "积分卡" << kIssuedNumber << "张三"
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "已经有此会员卡！" << failed << error;
        // Lower-case a100 still matches the issued A100: the number lookup ignores case.
        QTest::newRow("card number in use, other case") << "积分卡"
                                                        << "a100"
                                                        << "张三"
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << ""
                                                        << "已经有此会员卡！" << failed << error;
        QTest::newRow("lost card number") << "积分卡" << kLostNumber << "张三"
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << ""
                                          << "此卡已挂失" << failed << error;
    }
    void refusals() {
        QFETCH(QString, type);
        QFETCH(QString, card);
        QFETCH(QString, name);
        QFETCH(QString, idNumber);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, amount);
        QFETCH(QString, uses);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        fill(type, card, name);
        ui()->编辑框证件号码->setText(idNumber);
        ui()->编辑框消费密码->setText(password);
        ui()->编辑框确认密码->setText(repeat);
        ui()->编辑框输入金额->setText(amount);
        ui()->编辑框输入次数->setText(uses);
        ui()->按钮确定添加->click();

        // Exactly one box, no member added, no log line, and the typed card number and name stay
        // for correction.
        QCOMPARE(boxes().texts(), QStringList{text});
        QCOMPARE(boxes().lastTitle(), title);
        QCOMPARE(int(boxes().boxes().last().icon), icon);
        QCOMPARE(members(), 1);
        QVERIFY(m_desk->logRows().isEmpty());
        QCOMPARE(ui()->编辑框卡号->text(), card);
        QCOMPARE(ui()->编辑框姓名->text(), name);
        if (title == QStringLiteral("输入密码错误")) {
            // Typed again, twice.
            QVERIFY(ui()->编辑框消费密码->text().isEmpty());
            QVERIFY(ui()->编辑框确认密码->text().isEmpty());
        } else {
            // Other refusals leave the repetition box as typed.
            QCOMPARE(ui()->编辑框确认密码->text(), repeat);
        }
    }

    void pointsCardWithTheFourRequiredFields() {
        // The ID number of a stored-value member is free for a points card,
        // and an amount typed for it is not stored.
        fill(QStringLiteral("积分卡"), QStringLiteral("B1"), QStringLiteral("王小明"));
        // ID, amount and uses are all typed, but a points card stores the ID only.
        ui()->编辑框证件号码->setText(kUsedIdNumber);
        ui()->编辑框输入金额->setText(QStringLiteral("50"));
        ui()->编辑框输入次数->setText(QStringLiteral("5"));
        QSignalSpy reload(&m_desk->desk, &FrontDesk::memberListReloadRequested);
        ui()->按钮确定添加->click();

        // First a question with Ok and Cancel, then the success box asking whether to continue;
        // with no answers queued the add goes ahead.
        QCOMPARE(boxes().texts(), (QStringList{"确认添加会员？", "添加会员成功！是否继续添加？"}));
        QCOMPARE(boxes().boxes()[0].title, QStringLiteral("会员添加"));
        QCOMPARE(boxes().boxes()[0].icon, MsgIcon::Question);
        QCOMPARE(boxes().boxes()[0].buttons, MsgButton::Ok | MsgButton::Cancel);
        QCOMPARE(boxes().boxes()[1].title, QStringLiteral("会员添加"));
        QCOMPARE(boxes().boxes()[1].buttons, MsgButton::Ok | MsgButton::Cancel);
        // A NULL would make the whole concatenation NULL, so sex, birthday and password, empty
        // between their bars, are stored as empty texts; only the two times are wrapped in ifnull.
        const QString row = m_desk->text(QStringLiteral(
            "select 助记码 || '|' || 卡类型 || '|' || 姓名 || '|' || 性别 || '|' || 生日 || '|' || "
            "开卡时间 || '|' || ifnull(到期时间, 'none') || '|' || 存储金额 || '|' || 次数 || '|' || 积分 "
            "|| '|' || 用户密码 || '|' || 证件号码 || '|' || ifnull(最后一次消费时间, 'none') "
            "from huiyuanxinxi where 卡号 = 'B1'"));
        QCOMPARE(
            row,
            QStringLiteral("wxm|积分卡|王小明|||2010-01-05|none|0.0|0.0|0.0||%1|none").arg(kUsedIdNumber));
        // One log line by the desk's operator on the clock's day, naming the type, number and
        // name.
        QCOMPARE(m_desk->logRows(), QStringList{QStringLiteral(
                                        "前台服务员|2010-01-05|添加积分卡会员：  卡号：B1  姓名：王小明")});
        // The sidebar lists the new member.
        QCOMPARE(reload.count(), 1);
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));
    }

    void typeDecidesWhatIsStored_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("uses");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("count");
        // A stored-value card keeps the amount and ignores uses, text that is no number stores 0,
        // and a count card keeps uses and ignores the amount.
        QTest::newRow("stored value") << "消费卡"
                                      << "100.5"
                                      << "7" << 100.5 << 0.0;
        QTest::newRow("stored value, not a number") << "消费卡"
                                                    << "abc"
                                                    << "" << 0.0 << 0.0;
        QTest::newRow("count card") << "次数卡"
                                    << "100"
                                    << "12" << 0.0 << 12.0;
    }
    void typeDecidesWhatIsStored() {
        QFETCH(QString, type);
        QFETCH(QString, amount);
        QFETCH(QString, uses);
        QFETCH(double, balance);
        QFETCH(double, count);
        fill(type, QStringLiteral("B1"), QStringLiteral("张三"));
        ui()->编辑框证件号码->setText(QStringLiteral("X9"));
        ui()->编辑框消费密码->setText(QStringLiteral("8866"));
        ui()->编辑框确认密码->setText(QStringLiteral("8866"));
        ui()->编辑框输入金额->setText(amount);
        ui()->编辑框输入次数->setText(uses);
        ui()->选择框到期时间->setChecked(true); // the date shown, never changed
        ui()->按钮确定添加->click();
        QCOMPARE(boxes().lastText(), QStringLiteral("添加会员成功！是否继续添加？"));
        QCOMPARE(m_desk->memberText(QStringLiteral("B1"), QStringLiteral("存储金额")).toDouble(), balance);
        QCOMPARE(m_desk->memberText(QStringLiteral("B1"), QStringLiteral("次数")).toDouble(), count);
        QCOMPARE(m_desk->memberText(QStringLiteral("B1"), QStringLiteral("用户密码")),
                 QStringLiteral("8866"));
        // The ticked expiry stores the day shown, 2010-01-05, read back through readStoredDate.
        QCOMPARE(readStoredDate(m_desk->memberText(QStringLiteral("B1"), QStringLiteral("到期时间"))).date(),
                 QDate(2010, 1, 5));
        QCOMPARE(m_desk->logRows().last(),
                 QStringLiteral("前台服务员|2010-01-05|添加%1会员：  卡号：B1  姓名：张三").arg(type));
        // The password never reaches a message or the log.
        for (const QString& text : boxes().texts())
            QVERIFY(!text.contains(QStringLiteral("8866")));
        QVERIFY(!m_desk->logRows().join(QString()).contains(QStringLiteral("8866")));
    }

    void birthdayFromTheLists_data() {
        QTest::addColumn<bool>("lunar");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("switchCalendar");
        QTest::addColumn<QString>("stored");
        // Indexes start at 0: lunar month 0 and day 4 store 正月初五, solar month 2 and day 14 store
        // 3月15日, and an index of -1 leaves that part out.
        QTest::newRow("lunar") << true << 0 << 4 << false << "正月初五";
        QTest::newRow("lunar, then solar shown") << true << 0 << 4 << true << "正月初五";
        QTest::newRow("lunar 20th") << true << 11 << 19 << false << "腊月廿十";
        QTest::newRow("solar") << false << 2 << 14 << false << "3月15日";
        QTest::newRow("solar month only") << false << 2 << -1 << false << "3月";
        QTest::newRow("day only") << false << -1 << 0 << false << "1日";
        QTest::newRow("none") << true << -1 << -1 << false << "";
    }
    void birthdayFromTheLists() {
        QFETCH(bool, lunar);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, switchCalendar);
        QFETCH(QString, stored);
        if (!lunar) {
            ui()->单选框公历->setChecked(true);
            QVERIFY(ui()->组合框生日月农历->isHidden());
            QVERIFY(!ui()->组合框生日月公历->isHidden());
        }
        (lunar ? ui()->组合框生日月农历 : ui()->组合框生日月公历)->setCurrentIndex(month);
        (lunar ? ui()->组合框生日日农历 : ui()->组合框生日日公历)->setCurrentIndex(day);
        // Switching calendars afterwards clears the solar lists but keeps the label text, and that
        // text is what gets stored.
        if (switchCalendar) {
            ui()->单选框公历->setChecked(true);
            QCOMPARE(ui()->组合框生日月公历->currentIndex(), -1);
        }
        QCOMPARE(ui()->标签生日时间->text(), stored);
        fill(QStringLiteral("积分卡"), QStringLiteral("B1"), QStringLiteral("张三"));
        ui()->按钮确定添加->click();
        QCOMPARE(m_desk->memberText(QStringLiteral("B1"), QStringLiteral("生日")), stored);
    }

    void choosingACalendarClearsItsLists() {
        // Month index 2 writes 三月 to the label; switching to solar and back clears the lunar list
        // but not the label.
        ui()->组合框生日月农历->setCurrentIndex(2);
        ui()->单选框公历->setChecked(true);
        ui()->单选框农历->setChecked(true);
        QCOMPARE(ui()->组合框生日月农历->currentIndex(), -1);
        QCOMPARE(ui()->标签生日时间->text(), QStringLiteral("三月"));
    }

    void cancelOnTheQuestionWritesNothing() {
        fill(QStringLiteral("积分卡"), QStringLiteral("B1"), QStringLiteral("张三"));
        boxes().answer(MsgButton::Cancel);
        ui()->按钮确定添加->click();
        // Cancel on the first question stops before any write or log line.
        QCOMPARE(boxes().texts(), QStringList{QStringLiteral("确认添加会员？")});
        QCOMPARE(members(), 1);
        QVERIFY(m_desk->logRows().isEmpty());
    }

    void okEmptiesTheWindowAndCancelClosesIt() {
        // Shown so that the close at the end can be observed.
        m_window->show();
        ui()->单选框公历->setChecked(true);
        ui()->日期框到期时间->setDate(QDate(2012, 3, 4));
        ui()->超级按钮随机编号->click();
        fill(QStringLiteral("次数卡"), ui()->编辑框卡号->text(), QStringLiteral("张三"));
        // Sex index 1 stores 女; solar month index 0 with no day stores 1月.
        ui()->组合框性别->setCurrentIndex(1);
        ui()->组合框生日月公历->setCurrentIndex(0);
        for (QLineEdit* box :
             {ui()->编辑框联系电话, ui()->编辑框地址, ui()->编辑框备注, ui()->编辑框输入次数,
              ui()->编辑框输入金额, ui()->编辑框证件号码, ui()->编辑框消费密码, ui()->编辑框确认密码})
            box->setText(QStringLiteral("1"));
        ui()->选择框到期时间->setChecked(true);
        // With no answers queued the continue question keeps the window open, and it is emptied
        // for the next member.
        ui()->按钮确定添加->click();
        QCOMPARE(m_desk->memberText(QStringLiteral("86-100001"), QStringLiteral("性别")),
                 QStringLiteral("女"));
        QCOMPARE(m_desk->memberText(QStringLiteral("86-100001"), QStringLiteral("生日")),
                 QStringLiteral("1月"));

        // Every text box and hidden label empties and every list goes back to none chosen, while
        // the calendar choice and the expiry date stay and the expiry box is unticked.
        for (QLineEdit* box : {ui()->编辑框卡号, ui()->编辑框姓名, ui()->编辑框助记码, ui()->编辑框联系电话,
                               ui()->编辑框地址, ui()->编辑框备注, ui()->编辑框输入次数, ui()->编辑框输入金额,
                               ui()->编辑框证件号码, ui()->编辑框消费密码, ui()->编辑框确认密码})
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QVERIFY(ui()->标签编号->text().isEmpty());
        QVERIFY(ui()->标签生日时间->text().isEmpty());
        for (QComboBox* list : {ui()->组合框卡类型, ui()->组合框性别, ui()->组合框生日月农历,
                                ui()->组合框生日日农历, ui()->组合框生日月公历, ui()->组合框生日日公历})
            QCOMPARE(list->currentIndex(), -1);
        QVERIFY(!ui()->选择框到期时间->isChecked());
        QVERIFY(ui()->单选框公历->isChecked());
        QCOMPARE(ui()->日期框到期时间->date(), QDate(2012, 3, 4));
        QVERIFY(m_window->isVisible());

        fill(QStringLiteral("积分卡"), QStringLiteral("B2"), QStringLiteral("李四"));
        // Ok to the question, Cancel to continuing: the second member is stored and the window
        // closes.
        boxes().answer(MsgButton::Ok);
        boxes().answer(MsgButton::Cancel);
        ui()->按钮确定添加->click();
        QCOMPARE(members(), 3);
        QVERIFY(!m_window->isVisible());
    }

    void repetitionIsCheckedWhenItLosesTheFocus() {
        m_window->show();
        // Real focus changes below need the window active.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        ui()->编辑框消费密码->setText(QStringLiteral("123"));
        ui()->编辑框确认密码->setFocus();
        ui()->编辑框确认密码->setText(QStringLiteral("12"));
        // Focus going to another window (the message box itself) is no leaving.
        QFocusEvent toOtherWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(ui()->编辑框确认密码, &toOtherWindow);
        QVERIFY(boxes().texts().isEmpty());

        // Leaving for another box in the same window runs the check: a warning, and both password
        // boxes cleared.
        ui()->编辑框备注->setFocus();
        QCOMPARE(boxes().texts(), QStringList{QStringLiteral("两次输入密码不一致！请重新输入")});
        QCOMPARE(boxes().lastTitle(), QStringLiteral("输入密码错误"));
        QCOMPARE(boxes().boxes().last().icon, MsgIcon::Warning);
        QVERIFY(ui()->编辑框消费密码->text().isEmpty());
        QVERIFY(ui()->编辑框确认密码->text().isEmpty());

        ui()->编辑框确认密码->setFocus();
        ui()->编辑框备注->setFocus(); // both empty now: equal
        QCOMPARE(boxes().count(), 1);
    }

    void aFailedWriteLeavesNoHalfMember() {
        // Only the log insert fails, yet no member row stays, no reload is asked for and the card
        // number is kept: the member row and its log line stand or fall together.
        QVERIFY(m_desk->failWrites(QStringLiteral("insert"), QStringLiteral("caozuojilu")));
        fill(QStringLiteral("积分卡"), QStringLiteral("B1"), QStringLiteral("张三"));
        QSignalSpy reload(&m_desk->desk, &FrontDesk::memberListReloadRequested);
        ui()->按钮确定添加->click();
        QCOMPARE(boxes().texts(), (QStringList{"确认添加会员？", "会员添加失败！"}));
        QCOMPARE(boxes().lastTitle(), QStringLiteral("会员添加失败"));
        QCOMPARE(members(), 1);
        QCOMPARE(reload.count(), 0);
        QCOMPARE(ui()->编辑框卡号->text(), QStringLiteral("B1"));
        QVERIFY(FrontDeskProbe::leftNothingOpen(m_desk->desk));
    }
};

// Builds the application object and runs each private slot between init and cleanup.
QTEST_MAIN(TestAddMember)
#include "tst_addmember.moc"
