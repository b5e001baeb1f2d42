// The operator accounts and the clearing of tables.
#include "membertotalscheck.h"
#include "services/deskreads.h"
#include "services/operators.h"
#include "settingsfixture.h"
#include "ui_backofficewindow.h"
#include "ui_clearingpage.h"
#include "ui_operatorpage.h"
#include "ui_settingswindow.h"

#include <QPalette>

namespace {

// Whether the login lets name in with password: the name on the login's
// operator list and the password as its check takes it.
bool loginAccepts(const QString& name, const QString& password) {
    // The name must appear in the list that operatorNames reads on the front desk's connection,
    // and checkOperatorPassword must accept the pair. When the list cannot be read and comes back
    // as an empty optional, the login counts as refused.
    const std::shared_ptr<SqlConnection> db = frontDesk()->connection();
    const std::optional<QStringList> names = operatorNames(*db);
    return names && names->contains(name) && checkOperatorPassword(*db, name, password);
}

// Every trigger of the file as it was made.
QString triggers(SqlConnection& db) {
    // Orders the triggers by name and joins their CREATE texts with ';'. Two calls give equal
    // strings only when the same triggers exist with the same text.
    return db
        .scalar(QStringLiteral("SELECT group_concat(sql, ';') FROM "
                               "(SELECT sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name)"))
        .toString();
}

const QStringList tableNames{"huiyuanxinxi",     "xiaofeijilu",  "duihuanjilu", "guashihuiyuan",
                             "chongzhijilu",     "shangpinjilu", "lipinjilu",   "caozuojilu",
                             "gonghuoshangjilu", "jinhuojilu",   "tuihuojilu"};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows of the
// test with the same name. Every test builds its own SettingsFixture, so nothing typed, stored or
// shown carries over from one test to the next.
class TestSettingsAccounts : public QObject {
    Q_OBJECT

    static void fillAdd(Ui::OperatorSettingsPage* ui, const QString& name, const QString& password,
                        const QString& confirmation) {
        ui->编辑框添加新用户->setText(name);
        ui->编辑框新用户密码->setText(password);
        ui->编辑框确认新用户新密码->setText(confirmation);
    }
    static void fillChange(Ui::OperatorSettingsPage* ui, const QString& current, const QString& fresh,
                           const QString& confirmation) {
        ui->编辑框用户密码->setText(current);
        ui->编辑框用户新密码->setText(fresh);
        ui->编辑框确认新密码->setText(confirmation);
    }
    // Reads the boxes in the order given, so the result lines up with a data row's columns.
    static QStringList texts(std::initializer_list<QLineEdit*> boxes) {
        QStringList out;
        for (QLineEdit* box : boxes)
            out << box->text();
        return out;
    }
    static void pick(Ui::OperatorSettingsPage* ui, const QString& name) {
        // findText returns -1 for a name the combo box lacks, and setCurrentIndex(-1) then leaves
        // no operator selected.
        ui->组合框载入用户名->setCurrentIndex(ui->组合框载入用户名->findText(name));
    }

private Q_SLOTS:
    // The left column shows what each refusal clears. A mismatch empties both password boxes, an
    // existing name empties only the name box, and every other refusal leaves the boxes as typed.
    // A name or password of blanks only counts as empty, so these checks look at trimmed text.
    void addRefusals_data() {
        QTest::addColumn<QStringList>("typed"); // name, password, confirmation
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("left"); // the boxes afterwards
        QTest::newRow("all empty") << QStringList{"", "", ""} << "请填写相关项后点击确定！"
                                   << QStringList{"", "", ""};
        QTest::newRow("name of blanks")
            << QStringList{"  ", "a", "a"} << "用户名不能为空" << QStringList{"  ", "a", "a"};
        QTest::newRow("password of blanks")
            << QStringList{"b", " ", " "} << "用户密码不能为空" << QStringList{"b", " ", " "};
        QTest::newRow("no confirmation")
            << QStringList{"b", "a", ""} << "确认用户密码不能为空" << QStringList{"b", "a", ""};
        QTest::newRow("mismatch") << QStringList{"b", "a", "a "} << "两次输入的密码你一直，请重新输入！"
                                  << QStringList{"b", "", ""};
        // "前台服务员" is one of the two operators the fixture starts with.
        QTest::newRow("existing name") << QStringList{"前台服务员", "a", "a"} << "已有此用户名称，请重新输入"
                                       << QStringList{"", "a", "a"};
    }
    // Each row must give exactly one message box, under the page's title. It must also leave the
    // yonghu table at the fixture's two rows, so no refusal stores an operator.
    void addRefusals() {
        QFETCH(QStringList, typed);
        QFETCH(QString, text);
        QFETCH(QStringList, left);
        SettingsFixture f;
        f.open();
        Ui::OperatorSettingsPage* ui = f.operators();
        fillAdd(ui, typed[0], typed[1], typed[2]);
        f.click(ui->按钮确定添加用户);
        QCOMPARE(f.boxes.texts(), QStringList{text});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("功能设置"));
        QCOMPARE(texts({ui->编辑框添加新用户, ui->编辑框新用户密码, ui->编辑框确认新用户新密码}), left);
        QCOMPARE(f.rowCount("yonghu"), 2);
    }

    void addedOperatorLogsInWithTheExactPassword() {
        SettingsFixture f;
        f.open();
        Ui::OperatorSettingsPage* ui = f.operators();
        // All five password boxes of the page hide what is typed, not just the two used for
        // adding.
        for (QLineEdit* box : {ui->编辑框新用户密码, ui->编辑框确认新用户新密码, ui->编辑框用户密码,
                               ui->编辑框用户新密码, ui->编辑框确认新密码})
            QCOMPARE(box->echoMode(), QLineEdit::Password);
        // The password keeps its leading blank: it is stored and checked as " a". The last two
        // checks prove this by accepting " a" and refusing "a".
        fillAdd(ui, "收银员", " a", " a");
        f.click(ui->按钮确定添加用户);
        QCOMPARE(f.boxes.texts(), QStringList{"用户添加成功"});
        // The new name is appended after the two existing ones, at index 2, and no entry is left
        // selected.
        QCOMPARE(ui->组合框载入用户名->count(), 3);
        QCOMPARE(ui->组合框载入用户名->itemText(2), QStringLiteral("收银员"));
        QCOMPARE(ui->组合框载入用户名->currentIndex(), -1);
        QVERIFY(ui->编辑框添加新用户->text().isEmpty() && ui->编辑框新用户密码->text().isEmpty());
        // The password is stored as an Argon2 encoded hash, whose text begins with "$argon2", and
        // not as the typed text.
        const QStringList stored = f.tableColumn("select 密码 from yonghu where 用户名 = '收银员'");
        QCOMPARE(stored.size(), 1);
        QVERIFY(stored.first().startsWith(QStringLiteral("$argon2")));
        QVERIFY(loginAccepts("收银员", " a"));
        QVERIFY(!loginAccepts("收银员", "a"));
    }

    void deletingOperators() {
        SettingsFixture f;
        f.open();
        Ui::OperatorSettingsPage* ui = f.operators();
        // The refusals follow the page's order of checks: first no operator picked, then no
        // password typed.
        f.click(ui->按钮删除用户);
        pick(ui, "前台服务员");
        f.click(ui->按钮删除用户);
        // The administrator is refused before its password is checked, since "wrong" would fail
        // that check too. The box keeps "wrong" for the next click.
        pick(ui, "超级管理员");
        ui->编辑框用户密码->setText("wrong");
        f.click(ui->按钮删除用户);
        // The other operator with a wrong password gets the password message, and the page empties
        // the password box.
        pick(ui, "前台服务员");
        f.click(ui->按钮删除用户);
        QCOMPARE(f.boxes.texts(), QStringList({"请选择用户名", "请输入用户密码", "管理员不可以删除",
                                               "你输入的密码不正确！请核对后重新输入！"}));
        QVERIFY(ui->编辑框用户密码->text().isEmpty());

        // The password typed here stays in the box for both clicks. The first confirmation is
        // answered Cancel and nothing is deleted. The second click deletes, so the Cancel set by
        // answer covered only one box.
        f.boxes.clear();
        ui->编辑框用户密码->setText("3079");
        f.boxes.answer(MsgButton::Cancel);
        f.click(ui->按钮删除用户);
        QCOMPARE(f.rowCount("yonghu"), 2);
        f.click(ui->按钮删除用户);
        QCOMPARE(f.boxes.texts(),
                 QStringList({"您确定删除选中用户吗？", "您确定删除选中用户吗？", "删除用户成功"}));
        // Only the administrator remains. The combo box drops the deleted name and selects
        // nothing, and the password box is emptied.
        QCOMPARE(f.tableColumn("select 用户名 from yonghu"), QStringList{"超级管理员"});
        QCOMPARE(ui->组合框载入用户名->count(), 1);
        QCOMPARE(ui->组合框载入用户名->currentIndex(), -1);
        QVERIFY(ui->编辑框用户密码->text().isEmpty());
    }

    // The rows follow the order of the page's checks. A picked operator comes first, even with
    // every box filled. Then come all boxes empty, then each box blank in turn (blanks count as
    // empty), then the confirmation, then the current password. A mismatch empties the new and
    // confirmation boxes; a wrong current password empties only its own box.
    void changeRefusals_data() {
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QStringList>("typed"); // current, new, confirmation
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("nobody picked") << false << QStringList{"9317", "abc", "abc"} << "请选择修改密码用户"
                                       << QStringList{"9317", "abc", "abc"};
        QTest::newRow("all empty") << true << QStringList{"", "", ""} << "请填写相关数据后修改密码"
                                   << QStringList{"", "", ""};
        QTest::newRow("current blank")
            << true << QStringList{" ", "abc", "abc"} << "用户密码不能为空" << QStringList{" ", "abc", "abc"};
        QTest::newRow("new blank") << true << QStringList{"9317", "", "abc"} << "用户新密码不能为空"
                                   << QStringList{"9317", "", "abc"};
        QTest::newRow("confirmation blank") << true << QStringList{"9317", "abc", " "}
                                            << "用户确认新密码不能为空" << QStringList{"9317", "abc", " "};
        QTest::newRow("mismatch") << true << QStringList{"9317", "abc", "abd"}
                                  << "两次输入的密码不一致！请重新输入！" << QStringList{"9317", "", ""};
        QTest::newRow("wrong current")
            << true << QStringList{"9318", "abc", "abc"} << "你输入的旧密码不正确！请核对后重新输入！"
            << QStringList{"", "abc", "abc"};
    }
    void changeRefusals() {
        QFETCH(bool, picked);
        QFETCH(QStringList, typed);
        QFETCH(QString, text);
        QFETCH(QStringList, left);
        SettingsFixture f;
        f.open();
        Ui::OperatorSettingsPage* ui = f.operators();
        if (picked)
            pick(ui, "超级管理员");
        fillChange(ui, typed[0], typed[1], typed[2]);
        f.click(ui->按钮确定修改密码);
        QCOMPARE(f.boxes.texts(), QStringList{text});
        QCOMPARE(texts({ui->编辑框用户密码, ui->编辑框用户新密码, ui->编辑框确认新密码}), left);
        // Whatever the refusal, the administrator's starting password still logs in.
        QVERIFY(loginAccepts("超级管理员", "9317"));
    }

    void changingTheAdministratorsPassword() {
        SettingsFixture f;
        f.open();
        Ui::OperatorSettingsPage* ui = f.operators();
        pick(ui, "超级管理员");
        fillChange(ui, "9317", "abc", "abc");
        f.click(ui->按钮确定修改密码);
        QCOMPARE(f.boxes.texts(), QStringList{"密码更改成功！"});
        QCOMPARE(ui->组合框载入用户名->currentIndex(), -1);
        QVERIFY(ui->编辑框用户密码->text().isEmpty() && ui->编辑框确认新密码->text().isEmpty());
        // The successful change cleared the selection, so this second change is refused for having
        // no operator picked, and the password stays "abc".
        fillChange(ui, "abc", "x", "x");
        f.click(ui->按钮确定修改密码);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("请选择修改密码用户"));
        // The old password no longer works, and the other operator's password is untouched.
        QVERIFY(loginAccepts("超级管理员", "abc"));
        QVERIFY(!loginAccepts("超级管理员", "9317"));
        QVERIFY(loginAccepts("前台服务员", "3079"));
    }

    void selectAllAndNone() {
        SettingsFixture f;
        f.open();
        Ui::ClearingSettingsPage* ui = f.clearing();
        // The page holds thirteen check boxes: one per clearable table, plus 选择框全选 and 选择框全不选. The
        // count below leaves those two out, so it tops out at 11.
        const QList<QCheckBox*> boxes = f.ui()->页数据库清空->findChildren<QCheckBox*>();
        QCOMPARE(boxes.size(), 13);
        auto ticked = [&] {
            int n = 0;
            for (QCheckBox* b : boxes)
                n += b != ui->选择框全选 && b != ui->选择框全不选 && b->isChecked();
            return n;
        };
        // 选择框全选 works as a toggle: checking it ticks all 11 tables, and unchecking it unticks all
        // of them.
        f.click(ui->选择框全选);
        QCOMPARE(ticked(), 11);
        f.click(ui->选择框全选);
        QCOMPARE(ticked(), 0);

        f.click(ui->选择框全选);
        // Checking 选择框全不选 unticks every table and unchecks 选择框全选.
        f.click(ui->选择框全不选);
        QCOMPARE(ticked(), 0);
        QVERIFY(!ui->选择框全选->isChecked());
        ui->选择框会员信息->setChecked(true);
        f.click(ui->选择框全不选); // unticked: nothing changes
        QCOMPARE(ticked(), 1);
        QVERIFY(!ui->选择框全不选->isChecked());
        // Ticking a table never moves the two.
        f.click(ui->选择框全选);
        f.click(ui->选择框消费记录);
        QVERIFY(ui->选择框全选->isChecked());
        // Set from code, the box does not select.
        ui->选择框全选->setChecked(false);
        // The 10 are the 11 ticked by 选择框全选, less 选择框消费记录 clicked off. Unchecking 选择框全选 in code
        // left them all.
        QCOMPARE(ticked(), 10);
        // None of these clicks shows a message box.
        QVERIFY(f.boxes.texts().isEmpty());
    }

    void clearingTheTickedTables() {
        SettingsFixture f;
        TestMember m = officeMember();
        m.card = "A1001";
        QVERIFY(f.addMember(m));
        // Besides the two tables to clear, the file gets a consumption record and a discount row.
        // It also holds the fixture's card types and operators. All of these must survive the
        // clearing.
        QVERIFY(f.addConsumption("A1001", "2010-01-05", 10));
        QVERIFY(f.desk->logOperation("开卡"));
        QVERIFY(f.db()->execute("insert into zhekou (会员折扣) values (0.9)"));
        f.open();
        Ui::ClearingSettingsPage* ui = f.clearing();
        ui->选择框会员信息->setChecked(true);
        ui->选择框操作记录->setChecked(true);

        f.boxes.answer(MsgButton::Cancel);
        // With Cancel, the only box is the warning question. No table changes and the status box
        // stays empty.
        f.click(ui->按钮确定清除);
        QCOMPARE(f.boxes.boxes().first().icon, MsgIcon::Warning);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("您确定清除所选项目数据吗？"));
        QCOMPARE(f.rowCount("huiyuanxinxi"), 1);
        QVERIFY(ui->编辑框删除状态->toPlainText().isEmpty());

        // The second click meets no Cancel and clears. The status box gets one line per ticked
        // table, in page order, in red.
        f.click(ui->按钮确定清除);
        QCOMPARE(ui->编辑框删除状态->toPlainText(), QStringLiteral("会员信息已清空！\n会员操作记录已清空\n"));
        QCOMPARE(ui->编辑框删除状态->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(f.rowCount("huiyuanxinxi"), 0);
        QCOMPARE(f.rowCount("caozuojilu"), 0);
        // The consumption record of the deleted member's card stays, so clearing members does not
        // reach other tables. kaleixing, zhekou and yonghu also keep their rows.
        QCOMPARE(f.tableColumn("select 消费卡号 from xiaofeijilu"), QStringList{"A1001"});
        QCOMPARE(f.rowCount("kaleixing"), 3);
        QCOMPARE(f.rowCount("zhekou"), 1);
        QCOMPARE(f.rowCount("yonghu"), 2);
        // There are two boxes in all, the two questions: the outcome is told only in the status
        // box.
        QCOMPARE(f.boxes.count(), 2);

        // 按钮清除信息 empties the status box.
        f.click(ui->按钮清除信息);
        QVERIFY(ui->编辑框删除状态->toPlainText().isEmpty());
    }

    // An open back office shows the emptied member table at once, its rows
    // and totals together, as a new listing of it would.
    void clearingShowsTheOpenGridEmpty() {
        SettingsFixture f;
        // Adds 300 members, each with 2 points.
        for (int i = 1; i <= 300; ++i) {
            TestMember m = officeMember();
            m.card = QStringLiteral("A%1").arg(i);
            m.points = 2;
            QVERIFY(f.addMember(m));
        }
        const auto shown = [](BackOfficeWindow* office) {
            const Ui::BackOfficeWindow* ui = form(office);
            const GridControl& g = *ui->高级表格会员数据;
            QStringList texts{QString::number(g.rowCount()), ui->透明标签当前会员数量->text(),
                              ui->透明标签当前共计积分->text(), ui->透明标签当前共计金额->text(),
                              ui->透明标签当前共计次数->text()};
            for (int r = 0; r < g.rowCount(); ++r)
                texts << g.cellText(r, 0) + u'|' + g.cellText(r, 2) + u'|' + g.cellText(r, 6);
            return texts;
        };
        BackOfficeWindow* office = f.openBackOffice();
        office->show();
        // The 302 rows are the header, the 300 members and the totals row. Column 6 of the totals
        // row holds 300 × 2 = 600 points.
        QCOMPARE(form(office)->高级表格会员数据->rowCount(), 302);
        QCOMPARE(form(office)->高级表格会员数据->cellText(301, 6), QStringLiteral("600"));

        f.open();
        Ui::ClearingSettingsPage* ui = f.clearing();
        ui->选择框会员信息->setChecked(true);
        f.boxes.answer(MsgButton::Ok);
        f.click(ui->按钮确定清除);
        QCOMPARE(ui->编辑框删除状态->toPlainText(), QStringLiteral("会员信息已清空！\n"));
        const QStringList afterClearing = shown(office);
        // Without being reopened, the open grid drops to just the header and totals rows.
        QCOMPARE(afterClearing.first(), QStringLiteral("2"));

        // A back office opened after the clearing must list exactly what the open one shows, rows
        // and total labels alike.
        f.office.reset();
        QCOMPARE(afterClearing, shown(f.openBackOffice()));
    }

    // The members go with their kept totals in one transaction: whichever
    // statement of the clearing fails, the members are all there or all
    // gone, their totals agree with them, the page tells which, and the
    // triggers stand as before and keep the totals from there on, on the
    // desk's connection and on another one opened before the clearing.
    void clearingTheMembersIsAllOrNothing() {
        // Pass 0 injects no failure and counts the statements the clearing runs. Passes 1 up to
        // that count each fail one of those statements. The n == 0 test lets the first pass in
        // while statements is still 0. For example, 4 statements give passes 0 through 4.
        int statements = 0;
        for (int n = 0; n == 0 || n <= statements; ++n) {
            SettingsFixture f;
            QVERIFY(f.ok);
            for (int i = 0; i < 3; ++i) {
                TestMember m = officeMember(QStringLiteral("A%1").arg(i));
                m.points = 10 + i;
                m.balance = 2.5;
                m.count = 3;
                QVERIFY(f.addMember(m));
            }
            const QString made = triggers(*f.db());
            // This reader connection is opened before the clearing. At the end it checks that
            // totals kept through the triggers also show on a connection that was already open.
            const std::shared_ptr<SqlConnection> other = f.db()->openReader();
            QVERIFY(other);
            QCOMPARE(keptTotals(*other).points, 3300);
            f.open();
            Ui::ClearingSettingsPage* ui = f.clearing();
            ui->选择框会员信息->setChecked(true);
            failNthStatement(n);
            f.click(ui->按钮确定清除);
            if (n == 0)
                statements = statementsRun();
            // Injection goes back to 0, as in pass 0, before the checks run their own statements.
            failNthStatement(0);
            // Labels each failed check with its pass, for example "statement 2 of 4".
            const QByteArray at = QStringLiteral("statement %1 of %2").arg(n).arg(statements).toUtf8();

            const int members = f.rowCount(QStringLiteral("huiyuanxinxi"));
            QVERIFY2(members == 0 || members == 3, at.constData());
            // Success shows the cleared line in red (255, 0, 0); failure shows the failed line in
            // (128, 128, 255).
            QCOMPARE(ui->编辑框删除状态->toPlainText(), members == 0
                                                            ? QStringLiteral("会员信息已清空！\n")
                                                            : QStringLiteral("会员信息删除失败！\n"));
            QCOMPARE(ui->编辑框删除状态->palette().color(QPalette::Text),
                     members == 0 ? QColor(255, 0, 0) : QColor(128, 128, 255));
            QVERIFY2(keptTotals(*f.db()) == sumTakenApart(*f.db()), at.constData());
            // The trigger texts must read the same after the clearing, whether it failed or not.
            QVERIFY2(triggers(*f.db()) == made, at.constData());

            // After the clearing, adding member B1 and deleting A1 must still update the kept
            // totals. This must hold on the desk's connection and on the reader opened earlier,
            // both as kept and as listed.
            TestMember added = officeMember(QStringLiteral("B1"));
            added.points = 7;
            QVERIFY(f.addMember(added));
            QVERIFY(f.db()->execute(QStringLiteral("DELETE FROM huiyuanxinxi WHERE 卡号 = 'A1'")));
            QVERIFY2(keptTotals(*f.db()) == sumTakenApart(*f.db()), at.constData());
            QCOMPARE(keptTotals(*other), sumTakenApart(*f.db()));
            QCOMPARE(totalsAsListed(*other), sumsOnly(sumTakenApart(*f.db())));
        }
        QVERIFY(statements > 0);
    }

    void aFailingTableDoesNotStopTheOthers() {
        SettingsFixture f;
        // Puts one row each in lipinjilu and gonghuoshangjilu. The trigger aborts any delete from
        // lipinjilu, so clearing that table fails.
        QVERIFY(f.db()->execute("insert into lipinjilu (礼品名称) values ('茶杯')"));
        QVERIFY(f.db()->execute("insert into gonghuoshangjilu (供货商名称) values ('甲')"));
        QVERIFY(f.db()->execute("create trigger keep before delete on lipinjilu "
                                "begin select raise(abort, 'kept'); end"));
        f.open();
        Ui::ClearingSettingsPage* ui = f.clearing();
        // Clicking 选择框全选 ticks all 11 tables.
        f.click(ui->选择框全选);
        f.click(ui->按钮确定清除);
        // There is one line per table in page order, with the failed table's line in its place.
        // The text's final newline gives the empty last element. The tables after the failure are
        // still cleared.
        QCOMPARE(ui->编辑框删除状态->toPlainText().split(u'\n'),
                 QStringList({"会员信息已清空！", "消费记录已清空！", "会员兑换记录已清空！",
                              "会员挂失记录已清空！", "会员充值记录已清空！", "会员商品记录已清空！",
                              "会员礼品记录删除失败！", "会员操作记录已清空", "供货商信息已清空！",
                              "进货记录已清空！", "退货记录已清空！", ""}));
        // The text is red here: the failure sits in the middle, and the last table, tuihuojilu,
        // was cleared.
        QCOMPARE(ui->编辑框删除状态->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(f.rowCount("lipinjilu"), 1);
        QCOMPARE(f.rowCount("gonghuoshangjilu"), 0);

        // The last outcome a failure: the whole box takes its colour.
        ui->选择框全选->setChecked(false);
        // Unchecking 选择框全选 in code untick nothing, but clicking 选择框全不选 does. That leaves only
        // 选择框礼品记录 to tick.
        f.click(ui->选择框全不选);
        ui->选择框礼品记录->setChecked(true);
        f.click(ui->按钮确定清除);
        QCOMPARE(ui->编辑框删除状态->palette().color(QPalette::Text), QColor(128, 128, 255));
        // A new clearing does not empty the status box; the new line is appended after those of
        // the first run.
        QVERIFY(ui->编辑框删除状态->toPlainText().startsWith(QStringLiteral("会员信息已清空！")));
    }
};

QTEST_MAIN(TestSettingsAccounts)
#include "tst_settingsaccounts.moc"
