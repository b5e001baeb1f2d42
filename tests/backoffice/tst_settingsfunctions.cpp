// The settings window as the back office opens it, and its first page:
// points rate, reminder days, starting with the session, discounts.
#include "desktopentry.h"
#include "form.h"
#include "settingsfixture.h"
#include "ui_backofficewindow.h"
#include "ui_functionpage.h"
#include "ui_operatorpage.h"
#include "ui_settingswindow.h"

#include <QCoreApplication>
#include <QToolTip>

namespace {

// Texts the apply button shows: the question when the rate box is left empty, the question when
// the days box is left empty, and the notices after the autostart entry is written or removed.
const QString rateQuestion = QStringLiteral("确定不设置积分率吗？不配置将设定为默认积分");
const QString daysQuestion = QStringLiteral("确定不设置提醒天数吗？不配置将设定为默认值");
const QString started = QStringLiteral("已设置自动运行");
const QString stopped = QStringLiteral("已取消自动运行");

} // namespace

// Each test builds its own SettingsFixture, so option files, the database and the recorded message
// boxes start fresh. Unless answer() was set to Cancel, a recorded question counts as accepted, as
// rateAloneTakesTheDefaultDays relies on.
class TestSettingsFunctions : public QObject {
    Q_OBJECT

    // No option file and no autostart entry.
    static bool nothingWritten(const SettingsFixture& f) {
        // Each of the three option files the first page can write is checked, so a refusal that
        // writes any one of them fails the caller.
        for (const char* file : {"jf.ini", "dasj/ts.ini", "qd.ini"})
            if (f.programFileExists(QString::fromLatin1(file)))
                return false;
        // The autostart entry's path depends on the fixture's product name, so it is looked up for
        // this fixture only.
        return !QFile::exists(autostartEntryPath(f.productName));
    }

private Q_SLOTS:
    // Opens the settings window from the back office menu twice, then checks the starting state of
    // every tab it holds.
    void menuOpensOneModelessChildOfTheBackOffice() {
        SettingsFixture f;
        QVERIFY(f.ok);
        BackOfficeWindow* office = f.openBackOffice();
        form(office)->菜单选项设置->trigger();
        QList<SettingsWindow*> open = office->findChildren<SettingsWindow*>();
        QCOMPARE(open.size(), 1);
        SettingsWindow* w = open.first();
        QVERIFY(w->isVisible());
        QVERIFY(!w->isModal());
        QCOMPARE(w->windowTitle(), QStringLiteral("设置"));
        // A second trigger must bring back the same window; a count of 2 afterwards would mean
        // each menu click adds another child.
        form(office)->菜单选项设置->trigger();
        QCOMPARE(office->findChildren<SettingsWindow*>().size(), 1);

        const QTabWidget* tabs = form(w)->高级选择夹1;
        QCOMPARE(tabs->currentIndex(), 0);
        // Captions and tooltips differ on the first three tabs, so both lists are compared index
        // by index.
        const QStringList captions{"功能项设置", "用户设置", "备份恢复设置", "数据库清空", "短信平台"};
        const QStringList tips{"基本功能设置", "添加用户，更改密码", "数据库备份", "数据库清空", "短信平台"};
        QCOMPARE(tabs->count(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(tabs->tabText(i), captions[i]);
            QCOMPARE(tabs->tabToolTip(i), tips[i]);
        }
        // The user combo box is filled with two entries but has no current item (-1) when the
        // window opens.
        QCOMPARE(form(form(w)->页用户设置)->组合框载入用户名->count(), 2);
        QCOMPARE(form(form(w)->页用户设置)->组合框载入用户名->currentIndex(), -1);
        for (QLineEdit* box :
             {form(form(w)->页功能项设置)->编辑框设置积分率, form(form(w)->页功能项设置)->编辑框生日提醒天数})
            QVERIFY(box->text().isEmpty());
        // The 编辑框自动启动 box stays hidden; tickedExactlyWhenStoredAsYes reads the stored autostart
        // text through it.
        QVERIFY(!form(form(w)->页功能项设置)->编辑框自动启动->isVisible());
        // Opening with nothing stored must not show any message box.
        QVERIFY(f.boxes.texts().isEmpty());
    }

    // Only the exact text 是 ticks the box. A lone space, which is what an unticked apply writes,
    // and 是 followed by a space both leave it unticked.
    void tickedExactlyWhenStoredAsYes_data() {
        QTest::addColumn<QString>("stored"); // null: no file
        QTest::addColumn<bool>("ticked");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("yes") << "是" << true;
        QTest::newRow("blank") << " " << false;
        QTest::newRow("yes and blank") << "是 " << false;
    }
    void tickedExactlyWhenStoredAsYes() {
        QFETCH(QString, stored);
        QFETCH(bool, ticked);
        SettingsFixture f;
        // A null value means the option is not written at all, which is not the same as writing an
        // empty text.
        if (!stored.isNull())
            writeSetting(Settings::StartWithWindows, stored);
        f.open();
        QCOMPARE(f.functions()->选择框随机启动->isChecked(), ticked);
        // The hidden box shows the stored text as it is, trailing space included; with no stored
        // value it stays empty.
        QCOMPARE(f.functions()->编辑框自动启动->text(), stored.isNull() ? QString() : stored);
    }

    // With both boxes empty the apply is refused before any question, even though autostart is
    // ticked, so no autostart entry is created either.
    void bothBoxesEmptyWritesNothing() {
        SettingsFixture f;
        f.open();
        f.functions()->选择框随机启动->setChecked(true);
        f.click(f.functions()->按钮功能项设置应用);
        QCOMPARE(f.boxes.texts(), QStringList{"请设置相关项后点击确定！"});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("功能设置"));
        QVERIFY(nothingWritten(f));
    }

    // An empty days box brings up the days question. Accepting it stores 1 as the days. Unlike a
    // full save, the rate box keeps its text, and the unticked checkbox stores a single space and
    // adds the stopped notice.
    void rateAloneTakesTheDefaultDays() {
        SettingsFixture f;
        f.open();
        f.functions()->编辑框设置积分率->setText("2");
        f.click(f.functions()->按钮功能项设置应用);
        QCOMPARE(f.boxes.texts(), QStringList({daysQuestion, stopped}));
        // The question comes first and the stopped notice after it, so the icon of box 0 is the
        // question's.
        QCOMPARE(f.boxes.boxes().first().icon, MsgIcon::Question);
        QCOMPARE(readSetting(Settings::PointsRate), QStringLiteral("2"));
        QCOMPARE(readSetting(Settings::BirthdayReminderDays), QStringLiteral("1"));
        QCOMPARE(f.functions()->编辑框设置积分率->text(), QStringLiteral("2"));
        QCOMPARE(readSetting(Settings::StartWithWindows), QStringLiteral(" "));
    }

    // Cancel on the first question stops the whole apply: no further notice is shown and nothing
    // is written, not even the autostart entry that was ticked.
    void cancelOnTheRateQuestionWritesNothing() {
        SettingsFixture f;
        f.open();
        f.functions()->选择框随机启动->setChecked(true);
        f.functions()->编辑框生日提醒天数->setText("7");
        // The answer has to be set before the click, because the question is asked while the click
        // is handled.
        f.boxes.answer(MsgButton::Cancel);
        f.click(f.functions()->按钮功能项设置应用);
        QCOMPARE(f.boxes.texts(), QStringList{rateQuestion});
        QVERIFY(nothingWritten(f));
    }

    // A full save clears both boxes, stores 是 and creates an autostart entry for this program. A
    // second save with the box unticked removes the entry again and stores a single space.
    void bothBoxesAndTickedStartsWithTheSession() {
        SettingsFixture f;
        f.open();
        f.functions()->编辑框设置积分率->setText("3");
        f.functions()->编辑框生日提醒天数->setText("7");
        f.functions()->选择框随机启动->setChecked(true);
        f.click(f.functions()->按钮功能项设置应用);
        QCOMPARE(f.boxes.texts(), QStringList({"设置成功！", started}));
        QCOMPARE(readSetting(Settings::PointsRate), QStringLiteral("3"));
        QCOMPARE(readSetting(Settings::BirthdayReminderDays), QStringLiteral("7"));
        QVERIFY(f.functions()->编辑框设置积分率->text().isEmpty());
        QVERIFY(f.functions()->编辑框生日提醒天数->text().isEmpty());
        QCOMPARE(readSetting(Settings::StartWithWindows), QStringLiteral("是"));
        const QString entry = autostartEntryPath(f.productName);
        // The program named in the entry's Exec value must be this running program's path as
        // QCoreApplication reports it.
        QCOMPARE(execArgument(desktopEntryValue(entry, QStringLiteral("Exec"))),
                 QCoreApplication::applicationFilePath());

        // Unticked again: the entry goes.
        f.boxes.clear();
        // Both boxes are filled again because the first save emptied them; without this the second
        // apply would be the refused empty case.
        f.functions()->选择框随机启动->setChecked(false);
        f.functions()->编辑框设置积分率->setText("3");
        f.functions()->编辑框生日提醒天数->setText("7");
        f.click(f.functions()->按钮功能项设置应用);
        QCOMPARE(f.boxes.texts(), QStringList({"设置成功！", stopped}));
        QVERIFY(!QFile::exists(entry));
        QCOMPARE(readSetting(Settings::StartWithWindows), QStringLiteral(" "));
    }

    void addingDiscounts() {
        SettingsFixture f;
        f.open();
        QComboBox* list = f.functions()->组合框折扣;
        QLineEdit* typed = f.functions()->编辑框添加折扣;
        QCOMPARE(list->count(), 0);

        // Clicking with an empty box is refused under the 功能设置 title.
        f.click(f.functions()->按钮确定添加折扣);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("请填写折扣后进行本操作"));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("功能设置"));

        // A new value clears the typed text and adds one row, and the list is left with no current
        // item.
        typed->setText("0.9");
        f.click(f.functions()->按钮确定添加折扣);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("添加成功"));
        QVERIFY(typed->text().isEmpty());
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentIndex(), -1);

        // The same text again is refused without a title, and the text stays in the box so it can
        // be corrected.
        typed->setText("0.9");
        f.click(f.functions()->按钮确定添加折扣);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("已经有此折扣数据 请重新输入"));
        QCOMPARE(f.boxes.lastTitle(), QString());
        QCOMPARE(typed->text(), QStringLiteral("0.9"));

        // Another text of the same value is another row.
        typed->setText("0.90");
        f.click(f.functions()->按钮确定添加折扣);
        // The spaces around 1 do not stop it from being taken as a number.
        typed->setText(" 1 ");
        f.click(f.functions()->按钮确定添加折扣);
        QCOMPARE(f.boxes.lastText(), QStringLiteral("添加成功"));
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->itemText(i);
        // The list shows each stored number in its shortest form: 0.90 appears as 0.9 and " 1 " as
        // 1, so two equal values look like two identical rows.
        QCOMPARE(shown, QStringList({"0.9", "0.9", "1"}));
        // typeof gives each row's storage class, and all three rows must be real and not text.
        QCOMPARE(f.tableColumn("select typeof(会员折扣) from zhekou"), QStringList({"real", "real", "real"}));

        // No number: nothing added, nothing shown, the text stays.
        const int shownBoxes = f.boxes.count();
        // 0.9x has characters after a number and must not be read as 0.9. The spaces-only text is
        // handled like the other non-numbers, with no message, and not like the empty box, which
        // does show one.
        for (const char* text : {"abc", "0.9x", "   "}) {
            typed->setText(QString::fromLatin1(text));
            f.click(f.functions()->按钮确定添加折扣);
            QCOMPARE(typed->text(), QString::fromLatin1(text));
        }
        QCOMPARE(f.boxes.count(), shownBoxes);
        // Three rows, for 0.9, 0.90 and " 1 ". The refused duplicate and the three non-numbers
        // added nothing.
        QCOMPARE(f.rowCount("zhekou"), 3);
    }

    // Two rows of 0.9 and one of 0.8 are inserted directly into the table, so deleting a 0.9 item
    // must remove two rows.
    void deletingADiscountRemovesEveryRowOfItsValue() {
        SettingsFixture f;
        for (const QVariant& v : {QVariant(0.9), QVariant(0.9), QVariant(0.8)})
            QVERIFY(f.db()->execute(QStringLiteral("insert into zhekou (会员折扣) values (?)"), {v}));
        f.open();
        QComboBox* list = f.functions()->组合框折扣;
        QCOMPARE(list->count(), 3);
        // The list is not in insertion order: 0.8 was inserted last but is item 0.
        QCOMPARE(list->itemText(0), QStringLiteral("0.8"));
        QCOMPARE(list->currentIndex(), -1);

        // With no current item the delete is refused before any question is asked.
        f.click(f.functions()->按钮确定删除折扣);
        QCOMPARE(f.boxes.texts(), QStringList{"请选中折扣后执行删除命令"});

        // Item 1 is one of the two 0.9 entries.
        list->setCurrentIndex(1);
        f.boxes.clear();
        f.boxes.answer(MsgButton::Cancel);
        f.click(f.functions()->按钮确定删除折扣);
        QCOMPARE(f.boxes.texts(), QStringList{"您确定删除所选中折扣数据吗？"});
        QCOMPARE(f.boxes.boxes().first().icon, MsgIcon::Question);
        // Cancelling the question leaves all three rows in place.
        QCOMPARE(f.rowCount("zhekou"), 3);

        f.boxes.clear();
        // With the default answer the delete goes ahead. Every row holding 0.9 is removed, not
        // only the selected one, and the list drops to one item with no selection.
        f.click(f.functions()->按钮确定删除折扣);
        QCOMPARE(f.boxes.texts(), QStringList({"您确定删除所选中折扣数据吗？", "折扣删除成功"}));
        QCOMPARE(f.tableColumn("select 会员折扣 from zhekou"), QStringList{"0.8"});
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->currentIndex(), -1);
    }
};

QTEST_MAIN(TestSettingsFunctions)
#include "tst_settingsfunctions.moc"
