/*
 * Tests the member birthday query window against a fresh BirthdayDesk fixture per test, driving
 * its radio buttons, combos and buttons with QTest. Each check reads back the message boxes the
 * desk records, the member numbers listed, the row colours and the hover brief window. The
 * data-driven query test covers lunar and solar picks. In it, incomplete picks and empty results
 * raise an information box and keep all five seeded members listed, while a match lists only those
 * members in red. Other tests cover refresh, failing database statements, lists large enough to be
 * read in blocks, combo swapping, single-instance opening and brief placement.
 */
#include "birthdaydesk.h"
#include "form.h"
#include "members/birthdayquerywindow.h"
#include "members/memberbriefwindow.h"
#include "members/openers.h"

#include "ui_birthdayquerywindow.h"
#include "ui_memberbriefwindow.h"

#include <QTest>

using namespace birthdayquery;

class TestBirthdayQuery : public QObject {
    Q_OBJECT

    std::unique_ptr<BirthdayDesk> m_desk;

    // Index -1 clears a combo; the data rows use it to mean "nothing picked" for the month or the
    // day.
    static void pick(QComboBox* month, int monthIndex, QComboBox* day, int dayIndex) {
        month->setCurrentIndex(monthIndex);
        day->setCurrentIndex(dayIndex);
    }
    // Selects column 0 of the row, so the row number is the member's position in the listed order.
    void selectRow(BirthdayQueryWindow& w, int row) {
        list(w)->setCurrentIndex(list(w)->model()->index(row, 0));
    }

private Q_SLOTS:
    // Qt Test runs this before every test function, so each test gets a new desk with the seeded
    // members; a failed QVERIFY here aborts that test.
    void init() {
        m_desk = std::make_unique<BirthdayDesk>();
        QVERIFY(m_desk->isValid());
        QVERIFY(m_desk->addQueryMembers());
    }
    // Runs after every test, so recorded boxes never carry over into the next test.
    void cleanup() { m_desk.reset(); }

    // Combo indexes are zero-based: month 0 with day 19 is the first month's twentieth day, and
    // solar 0/4 is 1月5日. Those rows insist 11月5日 and 12月5日 do not match, so a 1月 pick must not
    // match 11月. An empty message and title mean a successful query raises no box at all. The two
    // calendars use different titles for incomplete picks.
    void queryBirthdays_data() {
        QTest::addColumn<bool>("lunar");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("found");
        const QStringList all{"001", "002", "003", "004", "005"};
        QTest::newRow("lunar, nothing picked") << true << -1 << -1 << "请选择查询农历日期"
                                               << "会员生日查询" << all;
        QTest::newRow("lunar, only the month") << true << 0 << -1 << "请选择完整农历日期"
                                               << "会员生日查询" << all;
        QTest::newRow("lunar, only the day") << true << -1 << 19 << "请选择完整农历日期"
                                             << "会员生日查询" << all;
        QTest::newRow("lunar twentieth") << true << 0 << 19 << ""
                                         << "" << QStringList{"001"};
        QTest::newRow("lunar, nobody") << true << 1 << 0 << "没有查询到相关生日会员信息！"
                                       << "会员生日查询" << all;
        QTest::newRow("solar, nothing picked") << false << -1 << -1 << "请选择公历日期后查询！"
                                               << "会员信息查询" << all;
        QTest::newRow("solar, only the month") << false << 0 << -1 << "请选择完整公历信息后查询！"
                                               << "会员信息查询" << all;
        QTest::newRow("solar 1月5日, not 11月5日") << false << 0 << 4 << ""
                                                   << "" << QStringList{"002"};
        QTest::newRow("solar 2月5日, not 12月5日") << false << 1 << 4 << ""
                                                   << "" << QStringList{"004"};
        QTest::newRow("solar, nobody") << false << 2 << 0 << "没有查询到相关生日会员信息！"
                                       << "会员生日查询" << all;
    }
    // The calendar radio is checked before picking because switching calendars clears the solar
    // combos (see calendarChoiceSwapsTheCombos). Picks made first would be lost.
    void queryBirthdays() {
        QFETCH(bool, lunar);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(QStringList, found);
        BirthdayQueryWindow w(m_desk->desk);
        w.move(300, 100);
        w.show();
        (lunar ? form(w)->单选框农历查询 : form(w)->单选框公历查询)->setChecked(true);
        if (lunar)
            pick(form(w)->组合框生日查询月农历, month, form(w)->组合框生日查询日农历, day);
        else
            pick(form(w)->组合框生日查询月公历, month, form(w)->组合框生日查询日公历, day);
        QTest::mouseClick(form(w)->按钮查询会员, Qt::LeftButton);

        // Boxes are compared as text and title together, since the same text appears under
        // different titles across rows.
        QCOMPARE(m_desk->boxes.lastText(), message);
        QCOMPARE(m_desk->boxes.lastTitle(), title);
        if (!message.isEmpty())
            QCOMPARE(m_desk->boxes.boxes().last().icon, MsgIcon::Information);
        QCOMPARE(listed(w), found);
        // A match turns every listed row red (255,0,0); an incomplete pick or an empty result
        // keeps the full list in black.
        QVERIFY(allIn(w, message.isEmpty() ? QColor(255, 0, 0) : QColor(Qt::black)));
        // Only a lunar search that finds someone shows the tip.
        const bool tip = lunar && message.isEmpty();
        QCOMPARE(w.balloonTip()->isVisible(), tip);
        if (tip) {
            QCOMPARE(w.balloonTip()->text(), QStringLiteral("点击表项可显示详细信息"));
            // The tip is placed relative to the window: 20 right and 80 down from its top-left
            // corner.
            QCOMPARE(w.balloonTip()->pos(), QPoint(w.x() + 20, w.y() + 80));
        }
    }

    void refreshListsEveryoneAndForgetsThePick() {
        BirthdayQueryWindow w(m_desk->desk);
        w.show();
        pick(form(w)->组合框生日查询月农历, 0, form(w)->组合框生日查询日农历, 19);
        // The label shows the lunar date as soon as both combos are picked, before any query runs.
        QCOMPARE(form(w)->透明标签记录农历日期->text(), QStringLiteral("正月廿十"));
        QTest::mouseClick(form(w)->按钮查询会员, Qt::LeftButton);
        QCOMPARE(listed(w), QStringList{"001"});

        // Refresh relists everyone in black and resets every combo to -1 but leaves the label
        // text. The next query then reports nothing picked, so the query reads the combos, not the
        // label.
        QTest::mouseClick(form(w)->按钮刷新生日列表, Qt::LeftButton);
        QCOMPARE(listed(w).size(), 5);
        QVERIFY(allIn(w, Qt::black));
        for (QComboBox* combo : w.findChildren<QComboBox*>())
            QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(form(w)->透明标签记录农历日期->text(), QStringLiteral("正月廿十"));
        QTest::mouseClick(form(w)->按钮查询会员, Qt::LeftButton);
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("请选择查询农历日期"));
    }

    // A failed read is the database message, never an empty or "nobody" list.
    void failedReadsShowTheDatabaseMessage() {
        BirthdayQueryWindow w(m_desk->desk);
        w.show();
        QCOMPARE(listed(w).size(), 5);
        // The failure is set only around this click and reset to 0 right after, so only the
        // refresh's reading fails. It must yield exactly one box and an empty list.
        failNthStatement(1);
        QTest::mouseClick(form(w)->按钮刷新生日列表, Qt::LeftButton);
        failNthStatement(0);
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员生日查询"));
        QVERIFY(listed(w).isEmpty());

        // A plain refresh recovers the list. The failed query that follows adds a second box but
        // keeps the five rows already shown.
        QTest::mouseClick(form(w)->按钮刷新生日列表, Qt::LeftButton);
        QCOMPARE(listed(w).size(), 5);
        pick(form(w)->组合框生日查询月农历, 0, form(w)->组合框生日查询日农历, 19);
        failNthStatement(1);
        QTest::mouseClick(form(w)->按钮查询会员, Qt::LeftButton);
        failNthStatement(0);
        QCOMPARE(m_desk->boxes.lastText(), QStringLiteral("数据库连接失败！"));
        QCOMPARE(m_desk->boxes.count(), 2);
        QCOMPARE(listed(w).size(), 5);
    }

    // More members than one block of rows read together: every row shows its
    // own member in stored order, in the listing's colour, whichever row is
    // read first; a search and "刷新" list across the blocks as well.
    void manyMembersAcrossTheBlocks() {
        // 150 added plus 5 seeded gives 155 rows. Even i are born 3月3日, so 75 match, the last
        // being i=148, hence "会员148".
        QStringList everyone = {"001", "002", "003", "004", "005"};
        QStringList born;
        for (int i = 0; i < 150; ++i) {
            const QString number = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
            const bool march = i % 2 == 0;
            QVERIFY(m_desk->addBirthday(number, march ? QStringLiteral("3月3日") : QStringLiteral("4月4日"),
                                        QStringLiteral("积分卡"), QStringLiteral("会员%1").arg(i)));
            everyone << number;
            if (march)
                born << number;
        }
        BirthdayQueryWindow w(m_desk->desk);
        QStringList backwards; // each block read after the one behind it
        // Reads cells from the last row back to the first, so later rows are fetched before
        // earlier ones.
        for (int r = int(everyone.size()) - 1; r >= 0; --r)
            backwards.prepend(cell(w, r, 0));
        QCOMPARE(backwards, everyone);
        // Rows sit on either side of 64 and 128, plus the last row 154. Row r is added member r-5;
        // e.g. row 63 is M058, with phone "1390000M058".
        for (const int row : {63, 64, 127, 128, 154}) {
            const int i = row - 5;
            QCOMPARE(cell(w, row, 1), QStringLiteral("会员%1").arg(i));
            QCOMPARE(cell(w, row, 2), i % 2 == 0 ? QStringLiteral("3月3日") : QStringLiteral("4月4日"));
            QCOMPARE(cell(w, row, 3), QStringLiteral("1390000") + everyone[row]);
        }
        // A row past the end reads as an empty string.
        QCOMPARE(cell(w, 155, 0), QString());
        QVERIFY(allIn(w, Qt::black));

        w.show();
        form(w)->单选框公历查询->setChecked(true);
        // Index 2/2 is 3月3日, matching exactly the even-numbered added members.
        pick(form(w)->组合框生日查询月公历, 2, form(w)->组合框生日查询日公历, 2);
        QTest::mouseClick(form(w)->按钮查询会员, Qt::LeftButton);
        QCOMPARE(m_desk->boxes.count(), 0);
        QCOMPARE(listed(w), born);
        QVERIFY(allIn(w, QColor(255, 0, 0)));
        QCOMPARE(cell(w, int(born.size()) - 1, 1), QStringLiteral("会员148"));

        QTest::mouseClick(form(w)->按钮刷新生日列表, Qt::LeftButton);
        QCOMPARE(listed(w), everyone);
        QVERIFY(allIn(w, Qt::black));
    }

    // A block that cannot be read once the list is shown is no list: the
    // rows go and the database message says why.
    void unreadableBlockEmptiesTheList() {
        // 70 added members give 75 rows. Row 0 is read before the failure is set, so only reading
        // the later row fails.
        for (int i = 0; i < 70; ++i)
            QVERIFY(m_desk->addBirthday(QStringLiteral("M%1").arg(i), QStringLiteral("3月3日")));
        BirthdayQueryWindow w(m_desk->desk);
        QCOMPARE(cell(w, 0, 0), QStringLiteral("001"));
        failNthStatement(1);
        QCOMPARE(cell(w, 70, 0), QString());
        failNthStatement(0);
        // The emptying is polled for with QTRY rather than expected immediately after the failed
        // read.
        QTRY_COMPARE(list(w)->model()->rowCount(), 0);
        QCOMPARE(m_desk->boxes.texts(), QStringList{QStringLiteral("数据库连接失败！")});
        QCOMPARE(m_desk->boxes.lastTitle(), QStringLiteral("会员生日查询"));
    }

    void calendarChoiceSwapsTheCombos() {
        BirthdayQueryWindow w(m_desk->desk);
        w.show();
        pick(form(w)->组合框生日查询月公历, 3, form(w)->组合框生日查询日公历, 3);
        form(w)->单选框公历查询->setChecked(true);
        QVERIFY(form(w)->组合框生日查询日公历->isVisible());
        QVERIFY(!form(w)->组合框生日查询日农历->isVisible());
        QCOMPARE(form(w)->组合框生日查询月公历->currentIndex(), -1);
        pick(form(w)->组合框生日查询月公历, 11, form(w)->组合框生日查询日公历, 4);
        // Month 11, day 4 is 12月5日 in the yearless solar label.
        QCOMPARE(form(w)->透明标签记录没年份公历日期->text(), QStringLiteral("12月5日"));
        form(w)->单选框农历查询->setChecked(true);
        QVERIFY(form(w)->组合框生日查询日农历->isVisible());
        QVERIFY(!form(w)->组合框生日查询日公历->isVisible());
    }

    void oneQueryWindowAtATime() {
        // Two shows and one open must still leave a single query window.
        showBirthdayQueryWindow(m_desk->desk, &m_desk->main, false);
        showBirthdayQueryWindow(m_desk->desk, &m_desk->main, false);
        openBirthdayQueryWindow(m_desk->desk, &m_desk->main); // raises the open one, returns at once
        QCOMPARE(BirthdayDesk::openCount<BirthdayQueryWindow>(), 1);
    }

    void hoverShowsTheSelectedMember() {
        // FakePointer decides which widget counts as under the pointer and where it is; the
        // window's hover handling reads it.
        FakePointer pointer;
        BirthdayQueryWindow w(m_desk->desk);
        w.move(600, 100);
        w.show();
        pointer.under = list(w)->viewport();
        pointer.at = QPoint(700, 250);
        // Hovering for 120 ms without a selection must not open a brief.
        QTest::qWait(120);
        QVERIFY(!w.briefWindow()); // no row selected

        selectRow(w, 0); // count card
        QTRY_VERIFY_WITH_TIMEOUT(w.briefWindow(), 200);
        QPointer<MemberBriefWindow> brief = w.briefWindow();
        QCOMPARE(brief->windowTitle(), QStringLiteral("会员详细信息"));
        QVERIFY(brief->isVisible());
        QCOMPARE(form(brief)->标签卡类型->text(), QStringLiteral("卡类型：次数卡"));
        QCOMPARE(form(brief)->标签积分->text(), QStringLiteral("剩余次数：7"));
        QVERIFY(!form(brief)->标签金额->isVisible());
        QCOMPARE(form(brief)->标签卡号->text(), QStringLiteral("卡号：001"));
        QCOMPARE(form(brief)->标签生日->text(), QStringLiteral("生日：正月廿十"));
        QCOMPARE(form(brief)->标签姓名->text(), QStringLiteral("姓名：李四"));
        QCOMPARE(form(brief)->标签电话->text(), QStringLiteral("电话：1390000001"));
        QCOMPARE(form(brief)->标签地址->text(), QStringLiteral("地址：东街001号"));
        // The brief opens left of the window, 10 pixels clear (600 - width - 10), at the pointer's
        // y of 250.
        QCOMPARE(brief->pos(), QPoint(600 - brief->width() - 10, 250));

        // Changing the selection destroys the previous brief at once; the QPointer is null without
        // any waiting.
        selectRow(w, 1); // stored-value card: the old brief goes at once
        QVERIFY(brief.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(w.briefWindow(), 200);
        brief = w.briefWindow();
        QCOMPARE(form(brief)->标签积分->text(), QStringLiteral("当前积分：12.5"));
        QCOMPARE(form(brief)->标签金额->text(), QStringLiteral("可用金额：88.4"));
        QVERIFY(form(brief)->标签金额->isVisible());

        // Once the pointer leaves the list, the brief closes and the selection is cleared.
        pointer.under = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(brief.isNull(), 200);
        QVERIFY(!list(w)->selectionModel()->hasSelection());
    }

    void briefOpensRightWhenNoRoomOnTheLeft() {
        FakePointer pointer;
        BirthdayQueryWindow w(m_desk->desk);
        w.move(100, 100);
        w.show();
        pointer.under = list(w);
        pointer.at = QPoint(200, 180);
        selectRow(w, 2);
        QTRY_VERIFY_WITH_TIMEOUT(w.briefWindow(), 200);
        // At x=100 there is no room on the left, so the brief opens 10 pixels right of the window,
        // at the pointer's y.
        QCOMPARE(w.briefWindow()->pos(), QPoint(100 + w.width() + 10, 180));
        QCOMPARE(form(w.briefWindow())->标签积分->text(), QStringLiteral("当前积分：0"));
        QVERIFY(!form(w.briefWindow())->标签金额->isVisible());
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the test class uses Q_OBJECT.
QTEST_MAIN(TestBirthdayQuery)
#include "tst_birthdayquery.moc"
