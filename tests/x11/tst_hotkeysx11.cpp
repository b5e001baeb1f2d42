// The hotkeys on a real X server (run under Xvfb): keys sent with xdotool
// reach the root-window grabs whichever window has the focus.
#include "app/application.h"
#include "app/helpkeyswindow.h"
#include "app/lockwindow.h"
#include "app/mainwindow.h"
#include "app/operatorloginwindow.h"
#include "dialogcatcher.h"
#include "form.h"
#include "messagerecorder.h"
#include "programdir.h"
#include "uidriver.h"

#include "ui_operatorloginwindow.h"

#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Runs xdotool synchronously and reports success only for exit code 0, so a binary that cannot be
// started or crashes also counts as failure.
bool xdotool(const QStringList& arguments) {
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}
// Sends one press and release of the named key; the server hands it to a matching grab if there is
// one, otherwise to the focus window.
bool key(const QString& name) {
    return xdotool({QStringLiteral("key"), name});
}

// Modifier state of the X server's keyboard (Num Lock is Mod2 there).
uint16_t keyboardState(xcb_connection_t* conn) {
    // The pointer query on the root window is used because its reply carries the keyboard modifier
    // bits along with the buttons; a query with no reply reads as no modifiers.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(conn, xcb_query_pointer(conn, root), nullptr);
    const uint16_t mask = reply ? reply->mask : 0;
    std::free(reply);
    return mask;
}

// The first keycode whose unshifted keysym is the one given.
xcb_keycode_t keycodeOf(xcb_connection_t* conn, xcb_keysym_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(conn);
    // Example: min_keycode 8 and max_keycode 255 give 248 keycodes, all fetched in one request,
    // and a match at index i means keycode 8 + i.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        conn, xcb_get_keyboard_mapping(conn, setup->min_keycode, uint8_t(count)), nullptr);
    // Zero stays the result when there is no reply or no match, and the caller treats it as not
    // found.
    xcb_keycode_t found = 0;
    if (reply) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        // The reply holds keysyms_per_keycode entries per keycode and only the first of each row,
        // the unshifted symbol, is compared, so the lowest matching keycode wins.
        for (int i = 0; i < count && !found; ++i)
            if (syms[i * reply->keysyms_per_keycode] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i);
    }
    std::free(reply);
    return found;
}

// Gives the window holding the keyboard focus, or 0 when the query gets no reply; init compares it
// with the other client's window.
xcb_window_t focusOwner(xcb_connection_t* conn) {
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr);
    const xcb_window_t focus = reply ? reply->focus : 0;
    std::free(reply);
    return focus;
}

} // namespace

class TestHotkeysX11 : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    std::unique_ptr<MessageRecorder> m_boxes;
    std::unique_ptr<Application> m_app;
    QPointer<MainWindow> m_main;         // the application's
    xcb_connection_t* m_other = nullptr; // another program: holds F3, has the focus
    // Created and mapped by initTestCase; init gives it the focus before every test.
    xcb_window_t m_otherWindow = 0;

    // Presses the key and gives the dialogs it opened meanwhile.
    QStringList opened(const QString& name, int waitMs = 300) {
        // The catcher exists before the key is sent so it sees every dialog the key opens; the
        // fixed wait gives the grab, the event loop and the dialog time to appear.
        DialogCatcher catcher;
        // A failed xdotool run yields a one-entry list that no expected value equals, so the
        // calling QCOMPARE fails instead of passing on an empty list.
        if (!key(name))
            return {QStringLiteral("xdotool failed")};
        QTest::qWait(waitMs);
        return catcher.classNames();
    }

private Q_SLOTS:
    void initTestCase() {
        // Everything below talks to the X server directly through xcb, so any other platform
        // plugin would make the test meaningless.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // Another client takes F3 before the program starts.
        m_other = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(m_other));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_other)).data->root;
        // The keycode is looked up rather than assumed, since it depends on the server's keyboard
        // mapping.
        const xcb_keycode_t f3 = keycodeOf(m_other, 0xffc0);
        QVERIFY(f3 != 0);
        // XCB_MOD_MASK_ANY covers every modifier combination, so any later grab of this key by the
        // program conflicts with it; the checked request turns a failed grab into an immediate
        // test failure.
        QVERIFY(!xcb_request_check(m_other, xcb_grab_key_checked(m_other, 0, root, XCB_MOD_MASK_ANY, f3,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        // Its window takes the keyboard focus before each test, so keys reach
        // the program only through its grabs.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_other)).data;
        m_otherWindow = xcb_generate_id(m_other);
        xcb_create_window(m_other, XCB_COPY_FROM_PARENT, m_otherWindow, root, 600, 400, 200, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(m_other, m_otherWindow);
        // Flushed so the window exists and is mapped before the application starts and before init
        // tries to focus it.
        xcb_flush(m_other);
        // Keep the mouse inside the sidebar, so it does not dock away.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("100"), QStringLiteral("100")}));

        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        m_boxes = std::make_unique<MessageRecorder>();
        m_app = std::make_unique<Application>();
        m_main = &m_app->window();
        // Registered before startUp so the login window it opens is filled in and submitted with
        // no one at the keyboard; activated is emitted by hand because setCurrentIndex alone does
        // not emit it.
        whenShown<OperatorLoginWindow>([](OperatorLoginWindow* login) {
            form(login)->组合框操作员选择->setCurrentIndex(1);
            Q_EMIT form(login)->组合框操作员选择->activated(1);
            form(login)->编辑框密码->setText(QStringLiteral("3079"));
            QTest::mouseClick(form(login)->按钮登录, Qt::LeftButton);
        });
        m_app->startUp();
        // The operator picked at index 1 must now be the logged-in one, which proves the login
        // went through.
        QCOMPARE(m_main->desk().currentOperator(), QStringLiteral("前台服务员"));
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    }
    void init() {
        // The first wait lets the previous test's events settle; the focus then moves to the other
        // client's window, so keys reach the program only through its root-window grabs, and the
        // second wait lets the server apply the change before it is checked.
        QTest::qWait(50);
        xcb_set_input_focus(m_other, XCB_INPUT_FOCUS_POINTER_ROOT, m_otherWindow, XCB_CURRENT_TIME);
        xcb_flush(m_other);
        QTest::qWait(50);
        QCOMPARE(focusOwner(m_other), m_otherWindow);
    }
    void cleanupTestCase() {
        // Torn down in reverse order of creation, so the application goes before the recorder and
        // the directory made ahead of it; the other client's grab and window end with its
        // connection.
        m_app.reset();
        m_boxes.reset();
        m_dir.reset();
        if (m_other)
            xcb_disconnect(m_other);
    }

    // F1 must open exactly one dialog, a modal AddMemberWindow, even though the program does not
    // hold the focus.
    void functionKeysOpenTheirModalWindows() {
        DialogCatcher catcher;
        QVERIFY(key(QStringLiteral("F1")));
        QTRY_COMPARE(catcher.shown.size(), 1);
        QCOMPARE(catcher.shown.first().className, QStringLiteral("AddMemberWindow"));
        QVERIFY(catcher.shown.first().modal);
    }

    // With Ctrl held the same key must open nothing, so the F1 grab must not match that modifier
    // combination.
    void ctrlF1DoesNotAddAMember() { QCOMPARE(opened(QStringLiteral("ctrl+F1")), QStringList()); }

    void lockStopsTheKeysUntilUnlocked() {
        DialogCatcher catcher;
        QStringList whileLocked;
        // When the lock window appears, F1 is pressed from inside this handler and the dialogs
        // seen 300 ms later are recorded; the lock window must be the only one among them.
        catcher.onShow = [&](QDialog* dialog) {
            if (QLatin1String(dialog->metaObject()->className()) != QLatin1String("LockWindow"))
                return;
            key(QStringLiteral("F1"));
            QTest::qWait(300);
            whileLocked = catcher.classNames();
        };
        QVERIFY(key(QStringLiteral("F9")));
        QTRY_VERIFY(!whileLocked.isEmpty());
        QCOMPARE(whileLocked, QStringList{QStringLiteral("LockWindow")});
        // Afterwards the lock window must close and F1 must work again, showing that the lock only
        // suspended the keys.
        QTRY_VERIFY(!LockWindow::isOpen());
        QCOMPARE(catcher.shown.first().modal, true);
        QCOMPARE(opened(QStringLiteral("F1")), QStringList{QStringLiteral("AddMemberWindow")});
    }

    void tabShowsTheKeyTableAndEscClosesIt() {
        DialogCatcher catcher;
        // Kept open so that Escape has a window to close.
        catcher.autoClose = false;
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_COMPARE(catcher.shown.size(), 1);
        QCOMPARE(catcher.shown.first().className, QStringLiteral("HelpKeysWindow"));
        QVERIFY(!catcher.shown.first().modal);
        HelpKeysWindow* help = m_main->findChild<HelpKeysWindow*>();
        QVERIFY(help);
        // Escape is sent only once the key table is active, so that window is the one that
        // receives it.
        QVERIFY(QTest::qWaitForWindowActive(help));
        // The guard accepts either outcome of Escape: the window deleted or merely hidden.
        QPointer<HelpKeysWindow> guard(help);
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!guard || !guard->isVisible());
    }

    void keysWorkWithNumLockOn() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        // Num Lock adds Mod2 to the modifier state; the wait confirms the server applied it before
        // F2 is tried.
        QVERIFY(key(QStringLiteral("Num_Lock")));
        QTRY_VERIFY(keyboardState(x11->connection()) & XCB_MOD_MASK_2);
        // The result is held and compared only after Num Lock is switched back off, so a failing
        // comparison does not leave Mod2 set for the later tests.
        const QStringList seen = opened(QStringLiteral("F2"));
        QVERIFY(key(QStringLiteral("Num_Lock")));
        QTRY_VERIFY(!(keyboardState(x11->connection()) & XCB_MOD_MASK_2));
        QCOMPARE(seen, QStringList{QStringLiteral("ReturnCardWindow")});
    }

    void keyHeldByAnotherProgramStaysDead() {
        // The other client's any-modifier grab must keep F3 from the program, while F4 still
        // opening its window shows that the program's own keys are live.
        QCOMPARE(opened(QStringLiteral("F3")), QStringList());
        QCOMPARE(opened(QStringLiteral("F4")), QStringList{QStringLiteral("ReplaceCardWindow")});
    }

    void heldKeyActsOnce() {
        DialogCatcher catcher;
        // The key is held down rather than tapped, so the server's autorepeat produces further
        // presses; exactly one EditMemberWindow means the repeats opened nothing more.
        QVERIFY(xdotool({QStringLiteral("keydown"), QStringLiteral("F5")}));
        QTest::qWait(1500); // well past the server's repeat delay
        QVERIFY(xdotool({QStringLiteral("keyup"), QStringLiteral("F5")}));
        QTest::qWait(300);
        QCOMPARE(catcher.classNames(), QStringList{QStringLiteral("EditMemberWindow")});
    }
};

QTEST_MAIN(TestHotkeysX11)
#include "tst_hotkeysx11.moc"
