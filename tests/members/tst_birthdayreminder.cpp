/*
 * Checks the birthday reminder window on a fresh BirthdayDesk. init builds the desk for each test,
 * and cleanup destroys it. openReminder opens the window the way start-up does and returns the one
 * reminder that is open. One test checks that the shipped picture plays from the program
 * directory. Another checks that closing the window disables both buttons, slides it down behind
 * its own bottom edge only once, and then deletes it. A third checks that the view button opens a
 * modeless query window before the slide moves the reminder.
 */
#include "birthdaydesk.h"
#include "form.h"
#include "members/animationview.h"
#include "members/birthdayquerywindow.h"
#include "members/openers.h"

#include "ui_birthdayreminderwindow.h"

#include <QElapsedTimer>
#include <QTest>

class TestBirthdayReminder : public QObject {
    Q_OBJECT

    std::unique_ptr<BirthdayDesk> m_desk;

    // Returns nullptr when no reminder or more than one reminder is open, so the QVERIFY in a test
    // fails rather than testing an arbitrary window.
    BirthdayReminderWindow* onlyReminder() {
        const auto found = BirthdayDesk::reminders();
        return found.size() == 1 ? found.first() : nullptr;
    }
    // Opened as start-up opens it when somebody has a birthday.
    BirthdayReminderWindow* openReminder() {
        openBirthdayReminderWindow(m_desk->desk, &m_desk->main);
        return onlyReminder();
    }
    void shipPicture() {
        // Copies the picture from the source tree into the desk's program directory, which is
        // where the reminder is expected to find it. The result of the copy is not checked here; a
        // failed copy shows up later in the shownFile comparison.
        QFile::copy(QStringLiteral(MC_SOURCE_DIR "/dist-files/tx flash/sr.gif"),
                    m_desk->dir.file(QStringLiteral("tx flash/sr.gif")));
    }

private Q_SLOTS:
    void init() {
        m_desk = std::make_unique<BirthdayDesk>();
        QVERIFY(m_desk->isValid());
    }
    void cleanup() { m_desk.reset(); }

    void shippedPicturePlaysFromTheProgramDirectory() {
        shipPicture();
        BirthdayReminderWindow* reminder = openReminder();
        QVERIFY(reminder);
        QCOMPARE(form(reminder)->Flash播放器->shownFile(),
                 m_desk->dir.file(QStringLiteral("tx flash/sr.gif")));
        QVERIFY(form(reminder)->Flash播放器->isPlaying());
    }

    void secondClickSlidesOnce() {
        // A QPointer is used because the reminder deletes itself at the end of the slide; the
        // pointer then reads null instead of dangling.
        QPointer<BirthdayReminderWindow> reminder = openReminder();
        QVERIFY(reminder);
        const int bottom = reminder->geometry().bottom();
        const int left = reminder->x();
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(form(reminder)->按钮关闭生日提醒窗口, Qt::LeftButton);
        QVERIFY(!form(reminder)->按钮关闭生日提醒窗口->isEnabled());
        QVERIFY(!form(reminder)->按钮查看会员生日->isEnabled());
        reminder->slideOutReminder(); // a second start is ignored
        // The pointer is tested before height(), because the window may already be gone when the
        // wait times out.
        QTRY_VERIFY_WITH_TIMEOUT(reminder && reminder->height() < 200, 2000);
        // Sinking behind its bottom edge.
        QCOMPARE(reminder->geometry().bottom(), bottom);
        // The left edge and the width of 300 stay fixed while the window sinks, so only the top
        // edge and the height change.
        QCOMPARE(reminder->x(), left);
        QCOMPARE(reminder->width(), 300);
        // The window must be deleted within 3 s of waiting, and the whole close, counted from the
        // click, must take less than 2.5 s.
        QTRY_VERIFY_WITH_TIMEOUT(reminder.isNull(), 3000);
        QVERIFY(clock.elapsed() < 2500);
        // Closing the reminder raises no message box.
        QCOMPARE(m_desk->boxes.count(), 0);
    }

    void viewOpensTheQueryBeforeTheSlide() {
        QPointer<BirthdayReminderWindow> reminder = openReminder();
        QVERIFY(reminder);
        const int top = reminder->y();
        QTest::mouseClick(form(reminder)->按钮查看会员生日, Qt::LeftButton);
        QCOMPARE(BirthdayDesk::openCount<BirthdayQueryWindow>(), 1);
        QCOMPARE(reminder->y(), top); // the slide has not moved it yet
        QTRY_VERIFY_WITH_TIMEOUT(reminder.isNull(), 3000);
        // The query stays, modeless.
        QCOMPARE(BirthdayDesk::openCount<BirthdayQueryWindow>(), 1);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* q = qobject_cast<BirthdayQueryWindow*>(w))
                QVERIFY(!q->isModal());
    }
};

QTEST_MAIN(TestBirthdayReminder)
#include "tst_birthdayreminder.moc"
