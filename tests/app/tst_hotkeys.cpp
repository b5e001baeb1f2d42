/*
 * Tests for the front desk's global hotkeys and for the main window's sliding to a screen edge. A
 * fake hotkey service records what is registered and delivers presses, and a fake pointer set in
 * init gives the docking code a fixed mouse position; each test builds its own Application over a
 * fresh program directory. Dialogs are observed through DialogCatcher and message boxes through
 * MessageRecorder. The docking tests call the watcher and slide steps by hand instead of waiting
 * for timer "时钟1" (400 ms, watcher) and timer "时钟2" (10 ms, slide), except the one that lets the
 * timers run.
 */
#include "app/application.h"
#include "app/helpkeyswindow.h"
#include "app/lockwindow.h"
#include "app/mainwindow.h"
#include "app/mainwindowhotkeys.h"
#include "app/sidebardocking.h"
#include "dialogcatcher.h"
#include "fakehotkeys.h"
#include "ledger/ledgerloginwindow.h"
#include "messagerecorder.h"
#include "platform/ui/qtseams.h"
#include "programdir.h"
#include "services/settingsstore.h"
#include "uidriver.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Reports whatever position the test stores in "at" and never a widget under the pointer.
struct FakePointer final : PointerSeam {
    QPoint at;
    QPoint position() const override { return at; }
    QWidget* widgetUnder() const override { return nullptr; }
};

constexpr HotkeyModifier None = HotkeyModifier::None;
constexpr HotkeyModifier Ctrl = HotkeyModifier::Ctrl;

// The positions a slide passes: from + step, from + 2 step, ... up to and
// including lastMove, then where the last tick sets it.
QList<int> slide(int from, int step, int lastMove, int final) {
    QList<int> steps;
    for (int v = from + step; step < 0 ? v >= lastMove : v <= lastMove; v += step)
        steps.append(v);
    steps.append(final);
    return steps;
}

} // namespace

class TestHotkeys : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    // Each of these is recreated in init and released in cleanup, so every test starts with no
    // recorded keys or messages.
    std::unique_ptr<MessageRecorder> m_boxes;
    std::unique_ptr<FakeHotkeys> m_keys;
    FakePointer m_pointer;

    // A logged-in front desk over a fresh database.
    std::unique_ptr<Application> frontDesk() {
        // The operator is set before bring-up. A failed bring-up returns null, which each test
        // checks before going on.
        auto app = std::make_unique<Application>();
        app->desk().setCurrentOperator(QStringLiteral("前台服务员"));
        if (!app->bringUpFrontDesk())
            return nullptr;
        return app;
    }

    // Dialogs the key opens, after the event loop has run a little.
    QList<DialogCatcher::Shown> pressAndCatch(HotkeyModifier modifier, int keyCode) {
        // The catcher is built before the press so it sees dialogs opened during it; the 20 ms
        // wait lets a queued open happen. Message boxes are not caught, only dialogs.
        DialogCatcher catcher;
        m_keys->press(modifier, keyCode);
        QTest::qWait(20);
        return catcher.shown;
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        m_boxes = std::make_unique<MessageRecorder>();
        m_keys = std::make_unique<FakeHotkeys>();
        m_pointer.at = QPoint(10, 10);
        // Every docking read of the mouse goes through this fake until cleanup removes it.
        setPointer(&m_pointer);
    }
    void cleanup() {
        // The fake pointer is unset first, so nothing reads it while the remaining members are
        // released.
        setPointer(nullptr);
        m_keys.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    // Thirteen keys in this order: F1 to F11 (codes 112 to 122), then Ctrl+F1 and Tab (9).
    void registersThirteenKeysInTableOrder() {
        auto app = frontDesk();
        QVERIFY(app);
        const QList<FakeHotkeys::Key> expected = {
            {None, 112}, {None, 113}, {None, 114}, {None, 115}, {None, 116}, {None, 117}, {None, 118},
            {None, 119}, {None, 120}, {None, 121}, {None, 122}, {Ctrl, 112}, {None, 9},
        };
        QCOMPARE(m_keys->registered, expected);
    }

    void noHotkeysWithoutTheDatabase() {
        // Without the database file, bring-up fails before any key is registered.
        QVERIFY(QFile::remove(m_dir->databaseFile()));
        Application app;
        QVERIFY(!app.bringUpFrontDesk());
        QVERIFY(m_keys->registered.isEmpty());
    }

    void eachKeyOpensItsWindow_data() {
        QTest::addColumn<int>("modifier");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("modal");
        // Each key opens exactly one dialog of this class; all are modal except the key table
        // opened by Tab.
        QTest::newRow("F1") << int(None) << 112 << "AddMemberWindow" << true;
        QTest::newRow("F2") << int(None) << 113 << "ReturnCardWindow" << true;
        QTest::newRow("F3") << int(None) << 114 << "ReportLossWindow" << true;
        QTest::newRow("F4") << int(None) << 115 << "ReplaceCardWindow" << true;
        QTest::newRow("F5") << int(None) << 116 << "EditMemberWindow" << true;
        QTest::newRow("F9") << int(None) << 120 << "LockWindow" << true;
        QTest::newRow("Tab") << int(None) << 9 << "HelpKeysWindow" << false;
    }
    void eachKeyOpensItsWindow() {
        QFETCH(int, modifier);
        QFETCH(int, keyCode);
        QFETCH(QString, window);
        QFETCH(bool, modal);
        auto app = frontDesk();
        QVERIFY(app);
        const auto shown = pressAndCatch(HotkeyModifier(modifier), keyCode);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().className, window);
        QCOMPARE(shown.first().modal, modal);
    }

    // The two keys without a window run the quick backup and upload; with
    // nothing set up each says so.
    void f7AndF10RunTheQuickRoutines_data() {
        // Neither key opens a dialog; with nothing set up, each shows a single message box with
        // this text and title.
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("F7") << 118 << "您尚未设置数据库，请设置后备份！"
                            << "数据备份";
        QTest::newRow("F10") << 121 << "邮箱连接失败，请检查网络连接状态！核对用户名密码"
                             << "文件发送";
    }
    void f7AndF10RunTheQuickRoutines() {
        QFETCH(int, keyCode);
        QFETCH(QString, text);
        QFETCH(QString, title);
        auto app = frontDesk();
        QVERIFY(app);
        m_boxes->clear();
        QVERIFY(pressAndCatch(None, keyCode).isEmpty());
        QCOMPARE(m_boxes->texts(), QStringList{text});
        QCOMPARE(m_boxes->lastTitle(), title);
    }

    void ctrlF1IsNotF1() {
        // Ctrl+F1 shares F1's key code; only the plain key adds a member.
        auto app = frontDesk();
        QVERIFY(app);
        // Ctrl+F1 and plain F1 get different identifiers, so pressing Ctrl+F1 opens no add-member
        // window.
        QVERIFY(m_keys->idOf(Ctrl, 112) != m_keys->idOf(None, 112));
        QVERIFY(pressAndCatch(Ctrl, 112).isEmpty()); // the SMS platform is not a dialog
    }

    void keysDoNothingWhileLocked() {
        auto app = frontDesk();
        QVERIFY(app);
        DialogCatcher catcher;
        QStringList whileLocked;
        // Runs while the lock window is being shown, so these presses of F1, F2, F9 and Tab arrive
        // while it is open; only the lock window itself may have been caught by then.
        catcher.onShow = [&](QDialog* dialog) {
            if (QLatin1String(dialog->metaObject()->className()) != QLatin1String("LockWindow"))
                return;
            for (int key : {112, 113, 120, 9})
                m_keys->press(key);
            QTest::qWait(20);
            whileLocked = catcher.classNames();
        };
        m_keys->press(120);
        QTRY_COMPARE(catcher.shown.size(), 1);
        // No other dialog opened while locked, not even a second lock window from F9.
        QCOMPARE(whileLocked, QStringList{QStringLiteral("LockWindow")});
        QTRY_VERIFY(!LockWindow::isOpen());
        // Unlocked, F1 works again.
        m_keys->press(112);
        QTest::qWait(20);
        QCOMPARE(catcher.classNames(),
                 (QStringList{QStringLiteral("LockWindow"), QStringLiteral("AddMemberWindow")}));
    }

    // F3 is refused: registration still goes through all thirteen rows, F3's identifier stays 0,
    // pressing F3 does nothing and F4 still opens its window.
    void refusedKeyStaysDeadOthersWork() {
        m_keys->refused = {{None, 114}};
        auto app = frontDesk();
        QVERIFY(app);
        QCOMPARE(m_keys->registered.size(), 13); // the rows after it still register
        QCOMPARE(m_keys->ids.at(2), 0);
        QVERIFY(pressAndCatch(None, 114).isEmpty()); // identifier 0
        const auto shown = pressAndCatch(None, 115);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().className, QStringLiteral("ReplaceCardWindow"));
    }

    void unknownIdentifierDoesNothing_data() {
        QTest::addColumn<int>("identifier");
        // Identifiers are not row numbers: 1 and identifiers never handed out, zero or negative,
        // all do nothing.
        QTest::newRow("never handed out") << 4242;
        QTest::newRow("a row number") << 1;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
    }
    void unknownIdentifierDoesNothing() {
        QFETCH(int, identifier);
        auto app = frontDesk();
        QVERIFY(app);
        DialogCatcher catcher;
        app->hotkeys().dispatchHotkey(identifier);
        QTest::qWait(20);
        QVERIFY(catcher.shown.isEmpty());
    }

    void helpButtonOpensTheKeyTableModally() {
        auto app = frontDesk();
        QVERIFY(app);
        DialogCatcher catcher;
        QString title;
        QStringList texts;
        QSize size;
        // Captures the key table's title, size and label texts while it is shown.
        catcher.onShow = [&](QDialog* dialog) {
            title = dialog->windowTitle();
            size = dialog->size();
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                texts.append(label->text());
        };
        control<QToolButton>(&app->window(), QStringLiteral("超级按钮帮助"))->click();
        QCOMPARE(catcher.shown.size(), 1);
        QCOMPARE(catcher.shown.first().className, QStringLiteral("HelpKeysWindow"));
        QVERIFY(catcher.shown.first().modal);
        QCOMPARE(title, QStringLiteral("帮助<快捷键>"));
        QCOMPARE(size, QSize(380, 266));
        QCOMPARE(texts.count(QStringLiteral("功能键")), 2);
        QCOMPARE(texts.count(QStringLiteral("操作键")), 2);
        QVERIFY(texts.contains(QStringLiteral("提示：按esc键返回主界面   帮助快捷键 Tab键")));
        const QStringList rows = {
            "添加会员 F1键", "会员退卡 F2键",  "会员挂失 F3键", "会员补卡 F4键",
            "会员修改 F5键", "生日查询 F6键",  "快速备份 F7键", "操作信息 F8键",
            "锁定窗口 F9键", "快速上传 F10键", "进货账本 F11",  "短信平台 ctrl + F1键",
        };
        for (int i = 0; i < rows.size(); ++i) {
            // Each entry is a name and key separated by the first space; the label after the name
            // must carry the rest. For "短信平台 ctrl + F1键" the expected text is "ctrl + F1键".
            const int at = int(texts.indexOf(rows[i].section(' ', 0, 0)));
            QVERIFY2(at >= 0, qPrintable(rows[i]));
            QCOMPARE(texts.value(at + 1), rows[i].section(' ', 1));
        }
    }

    void tabShowsOneModelessTableThatEscCloses() {
        auto app = frontDesk();
        QVERIFY(app);
        // A second Tab while the table is open opens no second one.
        m_keys->press(9);
        m_keys->press(9);
        QList<HelpKeysWindow*> open = app->window().findChildren<HelpKeysWindow*>();
        QCOMPARE(open.size(), 1);
        QPointer<HelpKeysWindow> help = open.first();
        QVERIFY(help->isVisible());
        QVERIFY(!help->isModal());
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        // Escape hides the table and it is then deleted, which clears the QPointer.
        QTRY_VERIFY(!help);
    }

    // F11 and the sidebar's button open one gate between them: the second
    // brings the first to the front.
    void theLedgerGateIsShownOnce() {
        // F11, then the sidebar button, then F11 again leave a single non-modal gate.
        auto app = frontDesk();
        QVERIFY(app);
        m_keys->press(122);
        control<QAbstractButton>(&app->window(), QStringLiteral("超级按钮进货账本"))->click();
        m_keys->press(122);
        const QList<LedgerLoginWindow*> gates = app->window().findChildren<LedgerLoginWindow*>();
        QCOMPARE(gates.size(), 1);
        QPointer<LedgerLoginWindow> gate = gates.first();
        QVERIFY(gate->isVisible());
        QVERIFY(!gate->isModal());
        gate->close();
        // Closing the gate deletes it; after that, F11 must open a new one rather than look for
        // the old one.
        QTRY_VERIFY(!gate);
        // Once it has gone, the next press opens a gate again.
        m_keys->press(122);
        QCOMPARE(app->window().findChildren<LedgerLoginWindow*>().size(), 1);
    }

    // Docking: one watcher tick, then slide ticks until the slide stops.
    void slidesToTheStripAndBack_data() {
        // Modes per row: 1 top away, 2 top back, 3 left away, 4 left back, 5 right away, 6 right
        // back; positions list the moving coordinate after each slide tick.
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("top away") << QPoint(100, 0) << QPoint(500, 300) << 1024 << 1 << false
                                  << slide(0, -20, -580, -575);
        QTest::newRow("top back") << QPoint(100, -575) << QPoint(200, 2) << 1024 << 2 << false
                                  << slide(-575, 20, 5, 0);
        QTest::newRow("top at 0 touched")
            << QPoint(100, 0) << QPoint(200, 2) << 1024 << 2 << false << QList<int>{0};
        QTest::newRow("left away") << QPoint(0, 100) << QPoint(400, 300) << 1024 << 3 << true
                                   << slide(0, -20, -260, -251);
        QTest::newRow("left back") << QPoint(-251, 100) << QPoint(2, 300) << 1024 << 4 << true
                                   << slide(-251, 20, 9, 0);
        QTest::newRow("right away 1024")
            << QPoint(765, 100) << QPoint(500, 300) << 1024 << 5 << true << slide(765, 20, 1025, 1020);
        QTest::newRow("right back 1024")
            << QPoint(1020, 100) << QPoint(1022, 300) << 1024 << 6 << true << slide(1020, -20, 760, 769);
        QTest::newRow("right away 1280")
            << QPoint(1021, 100) << QPoint(500, 300) << 1280 << 5 << true << slide(1021, 20, 1281, 1276);
        QTest::newRow("right back 1280")
            << QPoint(1276, 100) << QPoint(1278, 300) << 1280 << 6 << true << slide(1276, -20, 1016, 1025);
    }
    void slidesToTheStripAndBack() {
        QFETCH(QPoint, start);
        QFETCH(QPoint, mouse);
        QFETCH(int, screenWidth);
        QFETCH(int, mode);
        QFETCH(bool, horizontal);
        QFETCH(QList<int>, positions);
        Application app;
        MainWindow& main = app.window();
        // The slide timer; the watcher must start it at a 10 ms interval.
        auto* slideTimer = control<QTimer>(&main, QStringLiteral("时钟2"));
        main.move(start);
        m_pointer.at = mouse;
        main.docking().watchEdgeDocking(screenWidth);
        QCOMPARE(main.docking().dockMode(), mode);
        QVERIFY(slideTimer->isActive());
        QCOMPARE(slideTimer->interval(), 10);
        QList<int> seen;
        // Each hand-run tick records the moving coordinate and checks the other one never changes;
        // the 200-tick cap ends the loop if the slide never stops.
        while (slideTimer->isActive() && seen.size() < 200) {
            main.docking().slideDockedWindow(screenWidth);
            seen.append(horizontal ? main.x() : main.y());
            QCOMPARE(horizontal ? main.y() : main.x(), horizontal ? start.y() : start.x());
        }
        QCOMPARE(seen, positions);
        // There it stays while the mouse stays.
        const QPoint end = main.pos();
        main.docking().watchEdgeDocking(screenWidth);
        main.docking().slideDockedWindow(screenWidth);
        QCOMPARE(main.pos(), end);
    }

    void dockingStartsOnlyNearAnEdge_data() {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("mouse");
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("mode");
        // The right-edge threshold depends on the screen width: 765 docks at 1024 wide and 764
        // does not; at 1280 wide, 1021 docks and 1020 does not.
        QTest::newRow("right at 765 of 1024") << QPoint(765, 100) << QPoint(500, 300) << 1024 << 5;
        QTest::newRow("right at 764 of 1024") << QPoint(764, 100) << QPoint(500, 300) << 1024 << 0;
        QTest::newRow("right at 1021 of 1280") << QPoint(1021, 100) << QPoint(500, 300) << 1280 << 5;
        QTest::newRow("right at 1020 of 1280") << QPoint(1020, 100) << QPoint(500, 300) << 1280 << 0;
        QTest::newRow("right, mouse inside") << QPoint(765, 100) << QPoint(800, 300) << 1024 << 0;
        QTest::newRow("right, mouse above") << QPoint(765, 100) << QPoint(800, 50) << 1024 << 5;
        // At the top and left edges, 3 pixels from the edge docks and 4 does not.
        QTest::newRow("top at 3") << QPoint(100, 3) << QPoint(500, 300) << 1024 << 1;
        QTest::newRow("top at 4") << QPoint(100, 4) << QPoint(500, 300) << 1024 << 0;
        QTest::newRow("top, mouse inside") << QPoint(100, 0) << QPoint(200, 300) << 1024 << 0;
        QTest::newRow("top, mouse left of it") << QPoint(100, 0) << QPoint(50, 300) << 1024 << 1;
        QTest::newRow("top, mouse below") << QPoint(100, 0) << QPoint(200, 600) << 1024 << 1;
        // A slid-away window comes back only when the mouse touches its strip.
        QTest::newRow("top away, strip not touched") << QPoint(100, -575) << QPoint(200, 5) << 1024 << 0;
        QTest::newRow("top away, touched beside") << QPoint(100, -575) << QPoint(50, 2) << 1024 << 0;
        QTest::newRow("left at 3") << QPoint(3, 100) << QPoint(400, 300) << 1024 << 3;
        QTest::newRow("left at 4") << QPoint(4, 100) << QPoint(400, 300) << 1024 << 0;
        QTest::newRow("left, mouse above") << QPoint(0, 100) << QPoint(100, 50) << 1024 << 3;
        QTest::newRow("left away, mouse above it") << QPoint(-251, 100) << QPoint(2, 50) << 1024 << 0;
        QTest::newRow("at 50,50, mouse far") << QPoint(50, 50) << QPoint(500, 300) << 1024 << 0;
        QTest::newRow("at 50,50, mouse at the left") << QPoint(50, 50) << QPoint(2, 300) << 1024 << 0;
        QTest::newRow("at 50,50, mouse at the top") << QPoint(50, 50) << QPoint(200, 2) << 1024 << 0;
        QTest::newRow("at 50,50, mouse at the right") << QPoint(50, 50) << QPoint(1022, 300) << 1024 << 0;
    }
    void dockingStartsOnlyNearAnEdge() {
        QFETCH(QPoint, start);
        QFETCH(QPoint, mouse);
        QFETCH(int, screenWidth);
        QFETCH(int, mode);
        Application app;
        MainWindow& main = app.window();
        main.move(start);
        m_pointer.at = mouse;
        main.docking().watchEdgeDocking(screenWidth);
        QCOMPARE(main.docking().dockMode(), mode);
        // The slide timer runs exactly when a mode other than 0 was chosen.
        QCOMPARE(control<QTimer>(&main, QStringLiteral("时钟2"))->isActive(), mode != 0);
    }

    void slideBackPausesWhileTheMouseLeavesTheStrip() {
        Application app;
        MainWindow& main = app.window();
        // From x -251, two ticks toward the screen give -231 and then -211.
        main.move(-251, 100);
        m_pointer.at = QPoint(2, 300);
        main.docking().watchEdgeDocking(1024);
        main.docking().slideDockedWindow(1024);
        main.docking().slideDockedWindow(1024);
        QCOMPARE(main.x(), -211);
        // With the mouse at x 4, or at y 100 or 50, the slide back pauses: the window stays at
        // -211 while the timer keeps running.
        for (QPoint away : {QPoint(4, 300), QPoint(2, 100), QPoint(2, 50)}) {
            m_pointer.at = away;
            main.docking().slideDockedWindow(1024);
            QCOMPARE(main.x(), -211);
            QVERIFY(control<QTimer>(&main, QStringLiteral("时钟2"))->isActive());
        }
        // Back at x 3 the slide resumes by 20, to -191.
        m_pointer.at = QPoint(3, 300);
        main.docking().slideDockedWindow(1024);
        QCOMPARE(main.x(), -191);
    }

    void watcherChangesTheModeMidSlide() {
        Application app;
        MainWindow& main = app.window();
        main.move(100, 0);
        m_pointer.at = QPoint(500, 300);
        // Five ticks away from the top edge take the window from 0 to -100.
        main.docking().watchEdgeDocking(1024);
        for (int i = 0; i < 5; ++i)
            main.docking().slideDockedWindow(1024);
        QCOMPARE(main.y(), -100);
        m_pointer.at = QPoint(200, 2); // the mouse comes back to the top row
        // The watcher switches to mode 2 mid-slide, and the next tick moves back by 20, to -80.
        main.docking().watchEdgeDocking(1024);
        QCOMPARE(main.docking().dockMode(), 2);
        main.docking().slideDockedWindow(1024);
        QCOMPARE(main.y(), -80);
        // The mouse inside the half-hidden window: the slide idles in mode 0.
        m_pointer.at = QPoint(200, 200);
        main.docking().watchEdgeDocking(1024);
        QCOMPARE(main.docking().dockMode(), 0);
        QVERIFY(control<QTimer>(&main, QStringLiteral("时钟2"))->isActive());
        main.docking().slideDockedWindow(1024);
        QCOMPARE(main.y(), -80);
    }

    void timersRunTheSlideOnTheirOwn() {
        Application app;
        MainWindow& main = app.window();
        auto* watcher = control<QTimer>(&main, QStringLiteral("时钟1"));
        auto* slider = control<QTimer>(&main, QStringLiteral("时钟2"));
        // On start-up the watcher runs every 400 ms and the slide timer is stopped.
        QVERIFY(watcher->isActive());
        QCOMPARE(watcher->interval(), 400);
        QVERIFY(!slider->isActive());
        main.move(100, 0);
        m_pointer.at = QPoint(500, 300);
        QElapsedTimer clock;
        clock.start();
        // With no hand-run steps the window starts sliding within 1000 ms of waiting, checked
        // below to be under 600 ms, reaches -575 within 3 s, and then the slide timer stops while
        // the watcher keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(main.y() < 0, 1000);
        QVERIFY(clock.elapsed() < 600);
        QTRY_COMPARE_WITH_TIMEOUT(main.y(), -575, 3000);
        QTRY_VERIFY(!slider->isActive());
        QVERIFY(watcher->isActive());
    }

    void exitWhileSlidAwaySavesTheStripPosition() {
        // Records the program's exit, so exitProgram can be checked without ending the test.
        ExitRecorder exit;
        {
            auto app = frontDesk();
            QVERIFY(app);
            MainWindow& main = app->window();
            main.move(100, 0);
            m_pointer.at = QPoint(500, 300);
            main.docking().watchEdgeDocking(1024);
            // Slides all the way away, to y -575, before exiting.
            while (control<QTimer>(&main, QStringLiteral("时钟2"))->isActive())
                main.docking().slideDockedWindow(1024);
            // Answers Yes to the question exitProgram asks before exiting.
            m_boxes->answer(MsgButton::Yes);
            app->exitProgram();
            QVERIFY(exit.exited);
        }
        // The slid-away position is what is stored: top -575 and left 100.
        QCOMPARE(readSetting(Settings::MainWindowTop), QStringLiteral("-575"));
        QCOMPARE(readSetting(Settings::MainWindowLeft), QStringLiteral("100"));
        // A new front desk over the same settings opens at that stored position.
        auto againApp = frontDesk();
        QVERIFY(againApp);
        MainWindow& again = againApp->window();
        QCOMPARE(again.pos(), QPoint(100, -575));
        // Only the strip shows until the mouse touches it.
        again.docking().watchEdgeDocking(1024);
        again.docking().slideDockedWindow(1024);
        // With the mouse still at (500, 300) away from the strip, a watcher step and a slide tick
        // leave it at -575.
        QCOMPARE(again.pos(), QPoint(100, -575));
        // The mouse touches the strip, and one tick slides the window back by 20, to -555.
        m_pointer.at = QPoint(200, 1);
        again.docking().watchEdgeDocking(1024);
        again.docking().slideDockedWindow(1024);
        QCOMPARE(again.pos(), QPoint(100, -555));
    }
};

QTEST_MAIN(TestHotkeys)
#include "tst_hotkeys.moc"
