#include "birthdaydesk.h"
#include "members/birthdayquerywindow.h"
#include "platform/ui/animationview.h"

#include "ui_birthdayreminderwindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class TestBirthdayReminder : public QObject {
    Q_OBJECT

    std::unique_ptr<BirthdayDesk> m_desk;

    BirthdayReminderWindow* onlyReminder() {
        const auto found = BirthdayDesk::reminders();
        return found.size() == 1 ? found.first() : nullptr;
    }
    void shipPicture() {
        QFile::copy(QStringLiteral(MC_SOURCE_DIR "/dist-files/tx flash/sr.gif"),
                    m_desk->dir.file(QStringLiteral("tx flash/sr.gif")));
    }

private Q_SLOTS:
    void init() {
        m_desk = std::make_unique<BirthdayDesk>();
        QVERIFY(m_desk->isValid());
    }
    void cleanup() { m_desk.reset(); }

    void startUpWithoutSettingRemindsOfToday() {
        QVERIFY(m_desk->addBirthday(QStringLiteral("100"), QStringLiteral("2月29日")));
        m_desk->setToday(QDate(2024, 2, 29));
        QVERIFY(m_desk->main.bringUpFrontDesk());

        QCOMPARE(m_desk->field(QStringLiteral("超级按钮农历表")), QStringLiteral("正月廿十"));
        QCOMPARE(m_desk->field(QStringLiteral("透明标签公历日期")), QStringLiteral("2024年2月29日"));
        QCOMPARE(m_desk->field(QStringLiteral("编辑框生日公历日期")), QStringLiteral("2024年2月29日"));
        QCOMPARE(m_desk->field(QStringLiteral("编辑框提醒公历日期")), QStringLiteral("2月29日"));
        QCOMPARE(m_desk->field(QStringLiteral("编辑框生日农历日期")), QStringLiteral("正月廿十"));
        BirthdayReminderWindow* reminder = onlyReminder();
        QVERIFY(reminder);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(reminder->geometry(), QRect(screen.width() - 320, screen.height() - 305, 300, 262));
        QVERIFY(reminder->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(reminder->ui->标签1->text(), QStringLiteral("您的会员要过生日了"));
        QCOMPARE(reminder->ui->透明标签2->text(), QStringLiteral("提示信息！"));
        QVERIFY(!reminder->isModal());
        // No movie files: an empty panel and no message.
        QVERIFY(reminder->ui->Flash播放器->shownFile().isEmpty());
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
        QCOMPARE(m_desk->field(QStringLiteral("超级按钮农历表")), QStringLiteral("今日农历"));
        // Nobody has a birthday: no window, but every field is set.
        m_desk->runReminder(today);
        QCOMPARE(m_desk->field(QStringLiteral("超级按钮农历表")), caption);
        QCOMPARE(m_desk->field(QStringLiteral("透明标签公历日期")), dateText(today));
        QCOMPARE(m_desk->field(QStringLiteral("编辑框生日农历日期")), caption);
        QCOMPARE(m_desk->field(QStringLiteral("编辑框提醒公历日期")), solarDateText(today));
        QVERIFY(BirthdayDesk::reminders().isEmpty());
    }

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
        m_desk->runReminder(QDate(2025, 2, 9), days);
        QCOMPARE(m_desk->field(QStringLiteral("编辑框生日公历日期")), fullDate);
        QCOMPARE(m_desk->field(QStringLiteral("编辑框提醒公历日期")), solar);
        // Only the one day is matched, not the days between.
        QCOMPARE(BirthdayDesk::reminders().size(), reminds ? 1 : 0);
    }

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
        m_desk->runReminder(today, QStringLiteral("0"));
        QCOMPARE(BirthdayDesk::reminders().size(), 1);
    }

    // A birthday search that cannot be read is the database message.
    void failedSearchIsAMessageNotSilence() {
        QVERIFY(m_desk->addBirthday(QStringLiteral("100"), QStringLiteral("1月5日")));
        failNthStatement(1);
        m_desk->runReminder(QDate(2010, 1, 5), QStringLiteral("0"));
        failNthStatement(0);
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QVERIFY(BirthdayDesk::reminders().isEmpty());
        m_desk->runReminder(QDate(2010, 1, 5), QStringLiteral("0"));
        QCOMPARE(BirthdayDesk::reminders().size(), 1);
    }

    void shippedPicturePlaysFromTheProgramDirectory() {
        shipPicture();
        QVERIFY(m_desk->addBirthday(QStringLiteral("100"), QStringLiteral("1月5日")));
        m_desk->runReminder(QDate(2010, 1, 5));
        BirthdayReminderWindow* reminder = onlyReminder();
        QVERIFY(reminder);
        QCOMPARE(reminder->ui->Flash播放器->shownFile(), m_desk->dir.file(QStringLiteral("tx flash/sr.gif")));
        QVERIFY(reminder->ui->Flash播放器->isPlaying());
    }

    void secondClickSlidesOnce() {
        QVERIFY(m_desk->addBirthday(QStringLiteral("100"), QStringLiteral("1月5日")));
        m_desk->runReminder(QDate(2010, 1, 5));
        QPointer<BirthdayReminderWindow> reminder = onlyReminder();
        QVERIFY(reminder);
        const int bottom = reminder->geometry().bottom();
        const int left = reminder->x();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(reminder->ui->按钮关闭生日提醒窗口, Qt::LeftButton);
        QVERIFY(!reminder->ui->按钮关闭生日提醒窗口->isEnabled());
        QVERIFY(!reminder->ui->按钮查看会员生日->isEnabled());
        reminder->slideOutReminder(); // a second start is ignored
        QTRY_VERIFY_WITH_TIMEOUT(reminder && reminder->height() < 200, 2000);
        // Sinking behind its bottom edge.
        QCOMPARE(reminder->geometry().bottom(), bottom);
        QCOMPARE(reminder->x(), left);
        QCOMPARE(reminder->width(), 300);
        QTRY_VERIFY_WITH_TIMEOUT(reminder.isNull(), 3000);
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(m_desk->boxes.count(), 0);
    }

    void viewOpensTheQueryBeforeTheSlide() {
        QVERIFY(m_desk->addBirthday(QStringLiteral("100"), QStringLiteral("1月5日")));
        m_desk->runReminder(QDate(2010, 1, 5));
        QPointer<BirthdayReminderWindow> reminder = onlyReminder();
        QVERIFY(reminder);
        const int top = reminder->y();
        QTest::mouseClick(reminder->ui->按钮查看会员生日, Qt::LeftButton);
        QCOMPARE(BirthdayDesk::openCount<BirthdayQueryWindow>(), 1);
        QCOMPARE(reminder->y(), top); // the slide has not moved it yet
        QTRY_VERIFY_WITH_TIMEOUT(reminder.isNull(), 3000);
        // The query stays, modeless; the sidebar's button raises it, no second one.
        QCOMPARE(BirthdayDesk::openCount<BirthdayQueryWindow>(), 1);
        control<QToolButton>(&m_desk->main, QStringLiteral("超级按钮会员生日查询"))->click();
        QCOMPARE(BirthdayDesk::openCount<BirthdayQueryWindow>(), 1);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* q = qobject_cast<BirthdayQueryWindow*>(w))
                QVERIFY(!q->isModal());
    }
};

QTEST_MAIN(TestBirthdayReminder)
#include "tst_birthdayreminder.moc"
