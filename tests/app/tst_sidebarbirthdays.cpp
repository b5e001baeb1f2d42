// The sidebar's birthday step of start-up, its date fields and lunar
// button, and the birthday windows it opens.
#include "app/lunarcalendarwindow.h"
#include "form.h"
#include "members/birthdayquerywindow.h"
#include "services/installation.h"
#include "sidebardesk.h"
#include "uidriver.h"

#include "ui_birthdayquerywindow.h"
#include "ui_birthdayreminderwindow.h"
#include "ui_lunarcalendarwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace birthdayquery;

namespace {
// Counts only visible lunar table windows among all top-level widgets, so a table hidden by
// closing stops counting even before it is deleted. The lunar table test uses it to check that two
// clicks leave one table and that closing leaves none.
int openTables() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<LunarCalendarWindow*>(w) && w->isVisible())
            ++n;
    return n;
}
} // namespace

// Each test function, and each data row, gets a new SidebarBirthdayDesk from init, which cleanup
// destroys. reminders() and openCount() are asked of the class, not of m_desk.
class TestSidebarBirthdays : public QObject {
    Q_OBJECT

    std::unique_ptr<SidebarBirthdayDesk> m_desk;

    // Returns null both when no reminder window is found and when more than one is. A QVERIFY on
    // the result therefore checks that exactly one reminder opened.
    BirthdayReminderWindow* onlyReminder() {
        const auto found = SidebarBirthdayDesk::reminders();
        return found.size() == 1 ? found.first() : nullptr;
    }

private Q_SLOTS:
    // Runs before every test function and every data row. A desk that is not valid fails the test
    // before any step uses it.
    void init() {
        m_desk = std::make_unique<SidebarBirthdayDesk>();
        QVERIFY(m_desk->isValid());
    }
    void cleanup() { m_desk.reset(); }

    // Member 100 has a birthday on 2月29日 and the clock is set to 2024-02-29. Bringing up the front
    // desk without a days setting reminds of today alone, so the reminder day and today share the
    // same solar and lunar texts.
    void startUpWithoutSettingRemindsOfToday() {
        QVERIFY(m_desk->addBirthday(QStringLiteral("100"), QStringLiteral("2月29日")));
        m_desk->setToday(QDate(2024, 2, 29));
        QVERIFY(m_desk->app.bringUpFrontDesk());

        QCOMPARE(m_desk->field(QStringLiteral("超级按钮农历表")), QStringLiteral("正月廿十"));
        QCOMPARE(m_desk->field(QStringLiteral("透明标签公历日期")), QStringLiteral("2024年2月29日"));
        QCOMPARE(m_desk->field(QStringLiteral("编辑框生日公历日期")), QStringLiteral("2024年2月29日"));
        QCOMPARE(m_desk->field(QStringLiteral("编辑框提醒公历日期")), QStringLiteral("2月29日"));
        QCOMPARE(m_desk->field(QStringLiteral("编辑框生日农历日期")), QStringLiteral("正月廿十"));
        BirthdayReminderWindow* reminder = onlyReminder();
        QVERIFY(reminder);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The window is anchored to the primary screen's bottom-right corner. On a 1920×1080
        // screen the expected rectangle is (1600, 775, 300, 262), which leaves 20 pixels to the
        // right and 43 below.
        QCOMPARE(reminder->geometry(), QRect(screen.width() - 320, screen.height() - 305, 300, 262));
        QVERIFY(reminder->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form(reminder)->标签1->text(), QStringLiteral("您的会员要过生日了"));
        QCOMPARE(form(reminder)->透明标签2->text(), QStringLiteral("提示信息！"));
        QVERIFY(!reminder->isModal());
        // No movie files: an empty panel and no message.
        QVERIFY(form(reminder)->Flash播放器->shownFile().isEmpty());
        // No message box was raised during start-up.
        QCOMPARE(m_desk->boxes.count(), 0);
        // The other windows learn the reminder day's texts from the desk.
        const FrontDesk::BirthdayTexts texts = m_desk->main.desk().birthdayTexts();
        QCOMPARE(texts.reminderSolar, QStringLiteral("2月29日"));
        QCOMPARE(texts.reminderLunar, QStringLiteral("正月廿十"));
        QCOMPARE(texts.todayLunar, QStringLiteral("正月廿十"));
    }

    void todaysLunarCaption_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("caption");
        // The rows cover the first, fifteenth and thirtieth days, the names of the eleventh and
        // twelfth months, and a day in a year that has a leap second month.
        QTest::newRow("new year 2024") << QDate(2024, 2, 10) << QStringLiteral("正月初一");
        QTest::newRow("lantern festival") << QDate(2025, 2, 12) << QStringLiteral("正月十五");
        QTest::newRow("thirtieth") << QDate(2025, 4, 27) << QStringLiteral("三月三十");
        QTest::newRow("eleventh month") << QDate(2024, 12, 1) << QStringLiteral("冬月初一");
        QTest::newRow("twelfth month") << QDate(2024, 12, 31) << QStringLiteral("腊月初一");
        QTest::newRow("leap second month year") << QDate(2023, 3, 22) << QStringLiteral("二月初一");
    }
    void todaysLunarCaption() {
        QFETCH(QDate, today);
        QFETCH(QString, caption);
        // Before any reminder run the button still carries its start-up caption, which each row's
        // run replaces.
        QCOMPARE(m_desk->field(QStringLiteral("超级按钮农历表")), QStringLiteral("今日农历"));
        // Nobody has a birthday: no window, but every field is set.
        m_desk->runReminder(today);
        QCOMPARE(m_desk->field(QStringLiteral("超级按钮农历表")), caption);
        // dateText gives the full form, as in 2024年2月29日, and solarDateText gives the
        // month-and-day form, as in 2月29日. These are the same forms the first test checks
        // literally.
        QCOMPARE(m_desk->field(QStringLiteral("透明标签公历日期")), dateText(today));
        QCOMPARE(m_desk->field(QStringLiteral("编辑框生日农历日期")), caption);
        QCOMPARE(m_desk->field(QStringLiteral("编辑框提醒公历日期")), solarDateText(today));
        // No one was added, so the run sets the fields but opens no reminder.
        QVERIFY(SidebarBirthdayDesk::reminders().isEmpty());
    }

    // Today is 2025-02-09, with A's birthday on 2月12日 and B's on 2月9日. The text is read as whole
    // days ahead: 3 gives 2月12日 and finds A, and 1.9 is cut to 1, giving 2月10日 and no one. Text
    // that is not a number, and empty text, count as 0, giving today and B. -3 looks back to 2月6日
    // and finds no one.
    void reminderDays_data() {
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("fullDate");
        QTest::addColumn<QString>("solar");
        QTest::addColumn<bool>("reminds");
        QTest::newRow("three days ahead") << "3"
                                          << "2025年2月12日"
                                          << "2月12日" << true;
        QTest::newRow("fraction cut") << "1.9"
                                      << "2025年2月10日"
                                      << "2月10日" << false;
        QTest::newRow("not a number") << "abc"
                                      << "2025年2月9日"
                                      << "2月9日" << true;
        QTest::newRow("empty") << ""
                               << "2025年2月9日"
                               << "2月9日" << true;
        QTest::newRow("looks back") << "-3"
                                    << "2025年2月6日"
                                    << "2月6日" << false;
        // Counts beyond the int range are held to 36500 days either way. So 99999999999 gives
        // 2025-02-09 plus 36500 days, on which no one has a birthday.
        QTest::newRow("far too many") << "99999999999" << dateText(QDate(2025, 2, 9).addDays(36500))
                                      << solarDateText(QDate(2025, 2, 9).addDays(36500)) << false;
        QTest::newRow("far too few") << "-99999999999" << dateText(QDate(2025, 2, 9).addDays(-36500))
                                     << solarDateText(QDate(2025, 2, 9).addDays(-36500)) << false;
    }
    void reminderDays() {
        QFETCH(QString, days);
        QFETCH(QString, fullDate);
        QFETCH(QString, solar);
        QFETCH(bool, reminds);
        QVERIFY(m_desk->addBirthday(QStringLiteral("A"), QStringLiteral("2月12日")));
        QVERIFY(m_desk->addBirthday(QStringLiteral("B"), QStringLiteral("2月9日")));
        // The optional second argument is the days text as entered; some tests here leave it out.
        m_desk->runReminder(QDate(2025, 2, 9), days);
        QCOMPARE(m_desk->field(QStringLiteral("编辑框生日公历日期")), fullDate);
        QCOMPARE(m_desk->field(QStringLiteral("编辑框提醒公历日期")), solar);
        // Only the one day is matched, not the days between.
        QCOMPARE(SidebarBirthdayDesk::reminders().size(), reminds ? 1 : 0);
    }

    // Each row pairs a clock date with a lunar birthday that is expected to fall on it. The first
    // row names its date as in a leap sixth month, yet still expects the sixth-month birthday to
    // be found.
    void lunarBirthdays_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("birthday");
        QTest::newRow("leap sixth month") << QDate(2025, 7, 25) << QStringLiteral("六月初一");
        QTest::newRow("ordinary sixth month") << QDate(2025, 6, 25) << QStringLiteral("六月初一");
        QTest::newRow("fifth of the first month") << QDate(2025, 2, 2) << QStringLiteral("正月初五");
        QTest::newRow("twentieth") << QDate(2024, 2, 29) << QStringLiteral("正月廿十");
    }
    void lunarBirthdays() {
        QFETCH(QDate, today);
        QFETCH(QString, birthday);
        QVERIFY(m_desk->addBirthday(QStringLiteral("100"), birthday));
        // Zero days ahead, so only today's lunar date can match.
        m_desk->runReminder(today, QStringLiteral("0"));
        QCOMPARE(SidebarBirthdayDesk::reminders().size(), 1);
    }

    // A birthday search that cannot be read is the database message.
    void failedSearchIsAMessageNotSilence() {
        QVERIFY(m_desk->addBirthday(QStringLiteral("100"), QStringLiteral("1月5日")));
        // failNthStatement(1) is set only for the first run and reset with 0 right after. The
        // second run then shows whether the failure left anything behind: it must find the
        // reminder.
        failNthStatement(1);
        m_desk->runReminder(QDate(2010, 1, 5), QStringLiteral("0"));
        failNthStatement(0);
        // Exactly one box carries the database text and no reminder opens, so a failed search is
        // not taken for nobody having a birthday.
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QVERIFY(SidebarBirthdayDesk::reminders().isEmpty());
        m_desk->runReminder(QDate(2010, 1, 5), QStringLiteral("0"));
        QCOMPARE(SidebarBirthdayDesk::reminders().size(), 1);
    }

    // whenShown sets up a handler for the query window when it appears. The handler checks the
    // window and closes it, and seen proves the handler ran before the button's click returned.
    void birthdayQueryButtonOpensItModally() {
        QVERIFY(m_desk->addQueryMembers());
        bool seen = false;
        whenShown<BirthdayQueryWindow>([&](BirthdayQueryWindow* w) {
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("会员生日查询"));
            QVERIFY(w->isModal());
            QVERIFY(form(w)->单选框农历查询->isChecked());
            QVERIFY(form(w)->组合框生日查询月农历->isVisible());
            QVERIFY(!form(w)->组合框生日查询月公历->isVisible());
            // Clock at 2010-01-05: the 21st day of the eleventh lunar month.
            QCOMPARE(form(w)->透明标签今日公历日期->text(), QStringLiteral("今日公历：1月5日"));
            QCOMPARE(form(w)->透明标签今日农历日期->text(), QStringLiteral("今日农历：冬月廿一"));
            QCOMPARE(form(w)->透明标签记录公历日期->text(), QStringLiteral("2010年1月5日"));
            // The five members come from addQueryMembers and are all listed in black, unlike the
            // red of the reminder-day list.
            QCOMPARE(listed(*w), (QStringList{"001", "002", "003", "004", "005"}));
            QVERIFY(allIn(*w, Qt::black));
            QCOMPARE(cell(*w, 1, 2), QStringLiteral("1月5日"));
            QCOMPARE(cell(*w, 1, 3), QStringLiteral("1390000002"));
            QCOMPARE(w->hoverTimer()->interval(), 50);
            // The lunar month box lists 12 entries and the lunar day box 30; the solar boxes list
            // 12 months and 31 days. No lunar month is chosen when the window opens.
            QCOMPARE(form(w)->组合框生日查询月农历->count(), 12);
            QCOMPARE(form(w)->组合框生日查询日农历->count(), 30);
            QCOMPARE(form(w)->组合框生日查询月公历->count(), 12);
            QCOMPARE(form(w)->组合框生日查询日公历->count(), 31);
            QCOMPARE(form(w)->组合框生日查询月农历->currentIndex(), -1);
            w->close();
        });
        control<QToolButton>(&m_desk->main, QStringLiteral("超级按钮会员生日查询"))->click();
        QVERIFY(seen);
        // Closing from the handler leaves no query window open.
        QCOMPARE(SidebarBirthdayDesk::openCount<BirthdayQueryWindow>(), 0);
    }

    // With 3 days on 2025-02-09 the reminder day is 2月12日, so the first query button lists only A,
    // in red. B, whose birthday is today, is left out because only the reminder day is matched.
    void comingBirthdaysAreTheReminderDays() {
        QVERIFY(m_desk->addQueryMembers());
        QVERIFY(m_desk->addBirthday(QStringLiteral("A"), QStringLiteral("2月12日")));
        QVERIFY(m_desk->addBirthday(QStringLiteral("B"), QStringLiteral("2月9日")));
        m_desk->runReminder(QDate(2025, 2, 9), QStringLiteral("3"));
        BirthdayQueryWindow w(m_desk->main.desk());
        w.show();
        QTest::mouseClick(form(w)->按钮查询会员1, Qt::LeftButton);
        QCOMPARE(listed(w), QStringList{"A"});
        QVERIFY(allIn(w, QColor(255, 0, 0)));
        QCOMPARE(m_desk->boxes.count(), 0);
    }

    // On 2025-03-01 with 1 day the reminder day is 3月2日, and none of the query members is found.
    // The button raises a box titled with the window's name and keeps the five rows shown at
    // opening.
    void noComingBirthdayKeepsTheList() {
        QVERIFY(m_desk->addQueryMembers());
        m_desk->runReminder(QDate(2025, 3, 1), QStringLiteral("1"));
        BirthdayQueryWindow w(m_desk->main.desk());
        w.show();
        QTest::mouseClick(form(w)->按钮查询会员1, Qt::LeftButton);
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("没有查询到相关生日会员信息！"));
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员生日查询"));
        QCOMPARE(listed(w).size(), 5);
    }

    void viewThenTheSidebarButtonRaisesTheOneQuery() {
        QVERIFY(m_desk->addBirthday(QStringLiteral("100"), QStringLiteral("1月5日")));
        m_desk->runReminder(QDate(2010, 1, 5));
        // The QPointer turns null once the reminder is deleted, so the wait below checks for
        // deletion within 3 seconds, not just hiding.
        QPointer<BirthdayReminderWindow> reminder = onlyReminder();
        QVERIFY(reminder);
        QTest::mouseClick(form(reminder)->按钮查看会员生日, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(reminder.isNull(), 3000);
        // The query stays, modeless; the sidebar's button raises it, no second one.
        QCOMPARE(SidebarBirthdayDesk::openCount<BirthdayQueryWindow>(), 1);
        control<QToolButton>(&m_desk->main, QStringLiteral("超级按钮会员生日查询"))->click();
        QCOMPARE(SidebarBirthdayDesk::openCount<BirthdayQueryWindow>(), 1);
        // Every query window found must be modeless, including the one opened from the reminder.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* q = qobject_cast<BirthdayQueryWindow*>(w))
                QVERIFY(!q->isModal());
    }

    void lunarTableButtonOpensOneTable() {
        // Clicking twice tests that a second click does not open a second table.
        auto* button = control<QPushButton>(&m_desk->main, QStringLiteral("超级按钮农历表"));
        button->click();
        button->click();
        QCOMPARE(openTables(), 1);
        LunarCalendarWindow* table = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<LunarCalendarWindow*>(w))
                table = t;
        QVERIFY(table);
        QVERIFY(!table->isModal());
        // The table gets the installation's lunar-table argument, and the desk's temporary
        // directory as its program directory.
        QCOMPARE(table->argument(), installation().lunarTableArgument);
        QCOMPARE(table->programDirectory(), m_desk->dir.path());
        // The label shows the test clock's month.
        QCOMPARE(form(table)->标签年月->text(), QStringLiteral("2010年1月"));
        table->close();
        // QTRY_COMPARE polls until the count reaches 0, so a close that takes effect after close()
        // returns is still waited for.
        QTRY_COMPARE(openTables(), 0);
    }
};

// QTEST_MAIN builds the application and runs every private slot, with init and cleanup around each
// test function.
QTEST_MAIN(TestSidebarBirthdays)
#include "tst_sidebarbirthdays.moc"
