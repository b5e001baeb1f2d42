/*
 * Drives the program's start-up through Application, from operator login to either the front-desk
 * sidebar or the back office, and the ways a start ends early: cancel, a broken database or
 * installation file, a second copy, or a lock that cannot be written. It also covers exit with its
 * confirmation and saved window position, the lock window, placement of small windows beside the
 * sidebar, the tray icon and operation log rows. init gives each test a fresh program directory, a
 * message-box recorder and an exit recorder, and cleanup destroys them in reverse order, so every
 * Application built inside a test sees only that directory. Login and back-office windows are
 * answered by whenShown callbacks registered before startUp, because startUp shows them itself.
 */
#include "app/application.h"
#include "app/lockwindow.h"
#include "app/mainwindow.h"
#include "app/operatorloginwindow.h"
#include "backoffice/backofficewindow.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "messagerecorder.h"
#include "permissionchecks.h"
#include "platform/ui/placement.h"
#include "platform/ui/qtseams.h"
#include "programdir.h"
#include "services/instancelock.h"
#include "services/settingsstore.h"
#include "uidriver.h"

#include "ui_lockwindow.h"
#include "ui_operatorloginwindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <optional>
#include <sys/stat.h>

// Each slot builds its own Application, so no window, connection or lock outlives the test that
// made it.
class TestStartUp : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    // Captures every message box raised by the code under test, so tests compare texts, titles,
    // icons and buttons, and preset the answer an exit confirmation gets.
    std::unique_ptr<MessageRecorder> m_boxes;
    // Its exited flag records that the program asked to end; one test resets it by hand to watch a
    // second exit.
    std::unique_ptr<ExitRecorder> m_exit;

    // Logs in through the real login window as the given operator.
    static void logIn(OperatorLoginWindow* login, int index, const QString& password) {
        form(login)->组合框操作员选择->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so it is emitted by hand to run the
        // window's pick handler as a user's choice would.
        Q_EMIT form(login)->组合框操作员选择->activated(index);
        form(login)->编辑框密码->setText(password);
        // A real mouse click on the login button, so the same path as a user's click is taken.
        QTest::mouseClick(form(login)->按钮登录, Qt::LeftButton);
    }
    static void loginAs(int index, const QString& password) {
        // The callback fires when startUp shows the login window, which is the only point at which
        // the test can fill it in.
        whenShown<OperatorLoginWindow>(
            [index, password](OperatorLoginWindow* login) { logIn(login, index, password); });
    }

private Q_SLOTS:
    void init() {
        // The directory comes first so that the recorders and any Application made later work
        // inside it; if it is invalid the test stops before anything else is made.
        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        m_boxes = std::make_unique<MessageRecorder>();
        m_exit = std::make_unique<ExitRecorder>();
    }
    void cleanup() {
        // Torn down in reverse order of init, the directory last.
        m_exit.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    void loginListsOperatorsInStoredOrder() {
        Application app;
        OperatorLoginWindow login;
        QVERIFY(login.loadOperatorList());
        // The default data holds two operators, and they are listed in the order they are stored,
        // not sorted.
        QCOMPARE(form(login)->组合框操作员选择->count(), 2);
        QCOMPARE(form(login)->组合框操作员选择->itemText(0), QStringLiteral("超级管理员"));
        QCOMPARE(form(login)->组合框操作员选择->itemText(1), QStringLiteral("前台服务员"));
        // Nobody is preselected, so a login without a pick must be refused.
        QCOMPARE(form(login)->组合框操作员选择->currentIndex(), -1);
        QCOMPARE(form(login)->编辑框密码->echoMode(), QLineEdit::Password);
        QVERIFY(form(login)->透明标签1->text().contains(QStringLiteral("超级管理员 9317")));
    }

    void loginRefusals_data() {
        // Each row is refused with exactly one warning box and outcome Cancelled; the
        // trailing-blank row shows the password is compared as typed, without trimming.
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("nobody picked") << -1 << "3079"
                                       << "请选择登陆账户"
                                       << "登陆账户错误";
        QTest::newRow("empty password") << 1 << ""
                                        << "密码不能为空"
                                        << "密码错误";
        QTest::newRow("wrong password") << 1 << "9317"
                                        << "登录失败，用户密码错误"
                                        << "用户密码错误";
        QTest::newRow("trailing blank") << 1 << "3079 "
                                        << "登录失败，用户密码错误"
                                        << "用户密码错误";
    }
    void loginRefusals() {
        QFETCH(int, pick);
        QFETCH(QString, password);
        QFETCH(QString, text);
        QFETCH(QString, title);
        Application app;
        OperatorLoginWindow login;
        QVERIFY(login.loadOperatorList());
        // Only a real index is picked; the -1 row leaves no operator chosen, so the "no account"
        // check is the one that fires.
        if (pick >= 0)
            login.pickOperator(pick);
        // The combo index is set as well as the pick, since both the list and the picked operator
        // are read by loginOperator.
        form(login)->组合框操作员选择->setCurrentIndex(pick);
        form(login)->编辑框密码->setText(password);
        // Called directly, so no window has to be shown for the check to run.
        login.loginOperator();
        QCOMPARE(m_boxes->texts(), QStringList{text});
        QCOMPARE(m_boxes->lastTitle(), title);
        QCOMPARE(m_boxes->boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(login.outcome(), OperatorLoginWindow::Cancelled);
        // A wrong password also empties the field, so the next try starts blank.
        if (text == QStringLiteral("登录失败，用户密码错误"))
            QVERIFY(form(login)->编辑框密码->text().isEmpty());
    }

    void enterInPasswordChecksOnce() {
        Application app;
        OperatorLoginWindow login;
        QVERIFY(login.loadOperatorList());
        // Shown so that focus and key events reach the password field.
        login.show();
        form(login)->编辑框密码->setFocus();
        // Enter with no operator picked runs the check once and raises the "pick an account" box.
        QTest::keyClick(form(login)->编辑框密码, Qt::Key_Return);
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("请选择登陆账户")});
        // The release of an Enter pressed in the operator list checks nothing.
        QTest::keyRelease(form(login)->编辑框密码, Qt::Key_Return);
        // Still one box after the release, so a key release does not run the check a second time.
        QCOMPARE(m_boxes->count(), 1);
    }

    void thePasswordOfTheOperatorPickedLastCounts() {
        Application app;
        OperatorLoginWindow login;
        QVERIFY(login.loadOperatorList());
        // Picking operator 0 and then 1 must leave only operator 1's stored password in force.
        login.pickOperator(0);
        login.pickOperator(1);
        form(login)->组合框操作员选择->setCurrentIndex(1);
        form(login)->编辑框密码->setText(QStringLiteral("9317"));
        // Operator 0's password fails under operator 1, and then operator 1's own password gives
        // outcome FrontDesk.
        login.loginOperator();
        QCOMPARE(m_boxes->lastText(), QStringLiteral("登录失败，用户密码错误"));
        form(login)->编辑框密码->setText(QStringLiteral("3079"));
        login.loginOperator();
        QCOMPARE(login.outcome(), OperatorLoginWindow::FrontDesk);
    }

    void frontDeskLoginBringsUpTheSidebar() {
        Application app;
        MainWindow& main = app.window();
        loginAs(1, QStringLiteral("3079"));
        // startUp shows the login, the callback logs in as the front desk, and startUp returns
        // with the sidebar up.
        app.startUp();
        QVERIFY(!m_exit->exited);
        QVERIFY(main.isVisible());
        // The logged-in name is written both to the sidebar field and to the desk's current
        // operator.
        QCOMPARE(control<QLineEdit>(&main, QStringLiteral("编辑框操作员记录"))->text(),
                 QStringLiteral("前台服务员"));
        QCOMPARE(main.desk().currentOperator(), QStringLiteral("前台服务员"));
        QVERIFY(main.trayIcon());
        QCOMPARE(main.trayIcon()->toolTip(), QStringLiteral("鹭汀会员管理软件"));
        QCOMPARE(control<QComboBox>(&main, QStringLiteral("组合框查询方式"))->currentText(),
                 QStringLiteral("拼音查询"));
        // With no saved position the window stays where it was created.
        QCOMPARE(main.pos(), QPoint(0, 0)); // no position saved yet
        QVERIFY(m_boxes->texts().isEmpty());
        // A front-desk start leaves the desk's database connection open.
        QVERIFY(FrontDeskProbe::connected(main.desk()));
    }

    void superAdministratorGetsTheBackOffice() {
        Application app;
        MainWindow& main = app.window();
        loginAs(0, QStringLiteral("9317"));
        bool sawBackOffice = false;
        // Closing the back office from its own callback lets startUp return; the main window stays
        // hidden while the office is open.
        whenShown<BackOfficeWindow>([&](BackOfficeWindow* office) {
            sawBackOffice = true;
            QCOMPARE(office->windowTitle(), QStringLiteral("后台窗口"));
            QVERIFY(!main.isVisible());
            QVERIFY(!m_exit->exited);
            office->close();
        });
        app.startUp();
        QVERIFY(sawBackOffice);
        // Once the back office closes the program ends and the current operator is cleared.
        QVERIFY(m_exit->exited);
        QVERIFY(!main.isVisible());
        QVERIFY(main.desk().currentOperator().isEmpty());
    }

    void cancelEndsTheProgram() {
        Application app;
        MainWindow& main = app.window();
        // Cancel pressed at once: the program ends and the sidebar is never shown.
        whenShown<OperatorLoginWindow>([](OperatorLoginWindow* login) { form(login)->按钮取消->click(); });
        app.startUp();
        QVERIFY(m_exit->exited);
        QVERIFY(!main.isVisible());
    }

    // Every file below the program directory, for "nothing was written".
    QStringList filesOfProgramDirectory() const {
        QStringList files;
        // Hidden files are included, so a dot file created by start-up would also show up.
        QDirIterator it(m_dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        // Sorted so a comparison does not depend on the iterator's order.
        files.sort();
        return files;
    }

    void brokenDatabaseOrInstallationEndsTheProgram_data() {
        // Four faults damage the database file and four damage installation.ini; every one must
        // end the start with the same single box.
        QTest::addColumn<QString>("fault");
        QTest::newRow("missing") << "missing";
        QTest::newRow("other key") << "other key";
        QTest::newRow("zero bytes") << "zero bytes";
        QTest::newRow("plain sqlite") << "plain sqlite";
        QTest::newRow("no ScramblerShift") << "no shift";
        QTest::newRow("ScramblerShift 0") << "shift 0";
        QTest::newRow("ScramblerShift not a number") << "shift text";
        QTest::newRow("no DatabasePassword") << "no password";
    }
    void brokenDatabaseOrInstallationEndsTheProgram() {
        QFETCH(QString, fault);
        const QString ini = m_dir->file(QStringLiteral("installation.ini"));
        // An invalid QVariant removes the key instead of setting it.
        auto editIni = [&](const QString& key, const QVariant& value) {
            {
                // QSettings lives in an inner scope so it is destroyed, and its changes written to
                // disk, before the program directory is read again.
                QSettings s(ini, QSettings::IniFormat);
                if (value.isValid())
                    s.setValue(key, value);
                else
                    s.remove(key);
            }
            setProgramDirectory(m_dir->path()); // read again
        };
        if (fault == QStringLiteral("missing")) {
            QVERIFY(QFile::remove(m_dir->databaseFile()));
        } else if (fault == QStringLiteral("other key")) {
            InstallationConfig c = m_dir->config();
            // The configured database password changes while the file on disk stays as it was, so
            // the file can no longer be opened with the configured password.
            c.databasePassword = QStringLiteral("abcdefghij1234");
            m_dir->setConfig(c);
        } else if (fault == QStringLiteral("zero bytes")) {
            QFile f(m_dir->databaseFile());
            // Opening with Truncate and writing nothing leaves a zero-byte file at the database
            // path.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else if (fault == QStringLiteral("plain sqlite")) {
            QVERIFY(QFile::remove(m_dir->databaseFile()));
            // Needs python3 on the path: it writes an ordinary SQLite file holding a yonghu table,
            // a valid database not made with the configured password; a non-zero exit fails the
            // test.
            const int rc = QProcess::execute(
                QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                "c.execute('create table yonghu (用户名 text)'); c.commit()"),
                 m_dir->databaseFile()});
            QCOMPARE(rc, 0);
        } else if (fault == QStringLiteral("no shift")) {
            editIni(QStringLiteral("Settings/ScramblerShift"), QVariant());
        } else if (fault == QStringLiteral("shift 0")) {
            editIni(QStringLiteral("Settings/ScramblerShift"), 0);
        } else if (fault == QStringLiteral("shift text")) {
            editIni(QStringLiteral("Settings/ScramblerShift"), QStringLiteral("A"));
        } else if (fault == QStringLiteral("no password")) {
            editIni(QStringLiteral("Database/DatabasePassword"), QVariant());
        }
        // The snapshot is taken after the fault is set up, so it shows only what the start itself
        // changes.
        QStringList expected = filesOfProgramDirectory();
        {
            // Inner scope: the Application is destroyed before the directory is checked and the
            // lock is taken again.
            Application app;
            app.startUp();
            QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("数据库与连接失败")});
            QCOMPARE(m_boxes->lastTitle(), QStringLiteral("数据库连接失败"));
            QVERIFY(m_exit->exited);
        }
        // Nothing created but the lock file, which stays; no setting written,
        // the lock given up.
        expected << InstanceLock::lockFile();
        // The lock file is the one thing start-up may add, so it is appended and the list sorted
        // again.
        expected.sort();
        QCOMPARE(filesOfProgramDirectory(), expected);
        InstanceLock again;
        // A new lock is taken, which shows the failed start gave its lock up.
        QCOMPARE(again.acquire(), InstanceLock::Outcome::Taken);
    }

    void aSecondCopyOnTheDirectoryIsRefused() {
        // The first copy runs as the front desk and keeps holding the directory's lock.
        Application first;
        loginAs(1, QStringLiteral("3079"));
        first.startUp();
        QVERIFY(!m_exit->exited);
        // Cleared so that only the second copy's box is compared.
        m_boxes->clear();
        const QStringList before = filesOfProgramDirectory();
        {
            Application second;
            second.startUp();
            QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("程序已经运行！")});
            QCOMPARE(m_boxes->lastTitle(), QStringLiteral("鹭汀会员管理软件"));
            QCOMPARE(m_boxes->boxes().last().icon, MsgIcon::Information);
            // An information box with only an OK button, and the second copy's window is never
            // shown.
            QCOMPARE(m_boxes->boxes().last().buttons, int(MsgButton::Ok));
            QVERIFY(m_exit->exited);
            QVERIFY(!second.window().isVisible());
        }
        // The refused copy writes nothing to the directory.
        QCOMPARE(filesOfProgramDirectory(), before);
        // The first copy ends: the directory is free again.
        m_exit->exited = false;
        // exitProgram asks first; answering Yes lets it end.
        m_boxes->answer(MsgButton::Yes);
        first.exitProgram();
        QVERIFY(m_exit->exited);
        // The file stays; only the kernel's lock on it went with the copy.
        QVERIFY(QFile::exists(InstanceLock::lockFile()));
        InstanceLock again;
        QCOMPARE(again.acquire(), InstanceLock::Outcome::Taken);
    }

    // What a crash leaves behind is a lock file that nobody holds: whatever it
    // names, it is locked again, the same file and not a new one.
    void aLockFileLeftBehindIsLockedAgain_data() {
        // Five kinds of leftover lock: an empty file, one naming a finished process, one naming
        // this test's own process, one naming a running sleep, and one with dasj made read-only.
        QTest::addColumn<QString>("left");
        QTest::newRow("empty") << "empty";
        QTest::newRow("naming a dead copy") << "dead";
        QTest::newRow("naming this process") << "own";
        QTest::newRow("naming a live process elsewhere") << "live";
        QTest::newRow("in a read-only folder") << "read-only folder";
    }
    void aLockFileLeftBehindIsLockedAgain() {
        QFETCH(QString, left);
        qint64 pid = 0;
        QProcess other;
        if (left == QStringLiteral("dead")) {
            // true is started and waited on until it finishes, so its pid names a process that has
            // ended.
            other.start(QStringLiteral("true"));
            QVERIFY(other.waitForStarted());
            pid = other.processId();
            QVERIFY(other.waitForFinished());
        } else if (left == QStringLiteral("own")) {
            pid = QCoreApplication::applicationPid();
        } else if (left == QStringLiteral("live")) {
            // sleep keeps running for the rest of the test and is killed at the end.
            other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            QVERIFY(other.waitForStarted());
            pid = other.processId();
        }
        QFile f(InstanceLock::lockFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The lines are pid, membercard and host name, written only when a pid is known; the empty
        // row leaves a zero-byte file.
        if (pid)
            f.write(QByteArray::number(pid) + "\nmembercard\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        f.close();
        // Returns the file's inode, or 0 if stat fails; an unchanged inode shows the lock reused
        // the file instead of deleting and recreating it.
        const auto inode = [] {
            struct stat st {};
            return ::stat(QFile::encodeName(InstanceLock::lockFile()).constData(), &st) == 0 ? st.st_ino : 0;
        };
        const auto leftInode = inode();
        const QString folder = m_dir->file(QStringLiteral("dasj"));
        const QFileDevice::Permissions open = QFile::permissions(folder);
        // The scope guard restores dasj's permissions however the test ends, so the directory can
        // still be removed afterwards.
        const auto reopen = qScopeGuard([&] { QFile::setPermissions(folder, open); });
        std::optional<FilePermissionsApplied> asSet;
        if (left == QStringLiteral("read-only folder")) {
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            // Made only in the read-only case, so that the folder's permissions apply to this
            // process too.
            asSet.emplace();
            QVERIFY(asSet->isValid());
        }
        {
            InstanceLock lock;
            // The first lock is taken over the leftover file, whatever the file names.
            QCOMPARE(lock.acquire(), InstanceLock::Outcome::Taken);
            QVERIFY(lock.isHeld());
            InstanceLock second;
            // A second lock in the same process is refused while the first is held.
            QCOMPARE(second.acquire(), InstanceLock::Outcome::HeldByRunningCopy);
            QVERIFY(!second.isHeld());
        }
        // The leftover file, with the same inode, is still there after release.
        QCOMPARE(inode(), leftInode);
        InstanceLock afterRelease;
        QCOMPARE(afterRelease.acquire(), InstanceLock::Outcome::Taken);
        QCOMPARE(inode(), leftInode);
        // The sleep is stopped here; in rows that never started a process this does nothing.
        other.kill();
        other.waitForFinished();
    }

    // No copy runs: the folder cannot take the lock, and says so.
    void aLockThatCannotBeWrittenEndsTheStart_data() {
        // In none of these rows is a copy running, yet the lock cannot be taken; each must end the
        // start with a warning.
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only program folder") << "read-only";
        QTest::newRow("lock name taken by a folder") << "folder";
        QTest::newRow("dead copy's read-only lock in a read-only folder") << "dead in read-only";
    }
    void aLockThatCannotBeWrittenEndsTheStart() {
        QFETCH(QString, fault);
        const QString lockPath = InstanceLock::lockFile();
        if (fault == QStringLiteral("folder")) {
            // A directory at the lock path, so no lock file can be opened there.
            QVERIFY(QDir().mkdir(lockPath));
        } else if (fault == QStringLiteral("dead in read-only")) {
            QFile f(lockPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Far above any pid the kernel hands out.
            f.write("2000000000\nmembercard\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            // Owner read only, so the file cannot be reopened for writing.
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner));
        }
        // Both the program folder and dasj are made read-only, except in the folder row.
        const QStringList folders{m_dir->path(), m_dir->file(QStringLiteral("dasj"))};
        // The program folder's own permissions are captured and the guard gives them back to both
        // folders.
        const QFileDevice::Permissions open = QFile::permissions(folders.first());
        const auto reopen = qScopeGuard([&] {
            for (const QString& folder : folders)
                QFile::setPermissions(folder, open);
        });
        if (fault != QStringLiteral("folder"))
            for (const QString& folder : folders)
                QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Taken after the folders are locked down, so the comparison after the start shows that
        // nothing at all was created.
        const QStringList before = filesOfProgramDirectory();
        {
            // Root writes into read-only folders unless told not to.
            const FilePermissionsApplied asSet;
            QVERIFY(asSet.isValid());
            Application app;
            MainWindow& main = app.window();
            app.startUp();
            // The start ends before the sidebar is shown.
            QVERIFY(!main.isVisible());
        }
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("程序目录无法写入，请检查磁盘空间与权限！")});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("鹭汀会员管理软件"));
        QCOMPARE(m_boxes->boxes().last().icon, MsgIcon::Warning);
        QVERIFY(m_exit->exited);
        // Not even a lock file is left behind.
        QCOMPARE(filesOfProgramDirectory(), before);
    }

    void exitAsksAndSavesThePosition() {
        {
            Application app;
            MainWindow& main = app.window();
            QVERIFY(app.bringUpFrontDesk());
            main.move(123, 45);
            // No keeps the program running: nothing exits, no position file is written and the
            // connection stays open.
            m_boxes->answer(MsgButton::No);
            app.exitProgram();
            QCOMPARE(m_boxes->lastText(), QStringLiteral("您确定要退出吗？"));
            QCOMPARE(m_boxes->lastTitle(), QStringLiteral("退出软件"));
            QVERIFY(!m_exit->exited);
            // dasj/ckwz.ini is the file the position is written to, and it appears only after a
            // confirmed exit.
            QVERIFY(!QFile::exists(m_dir->file(QStringLiteral("dasj/ckwz.ini"))));
            QVERIFY(FrontDeskProbe::connected(main.desk()));

            m_boxes->answer(MsgButton::Yes);
            app.exitProgram();
            QVERIFY(m_exit->exited);
            // A confirmed exit closes the connection and its handle.
            QVERIFY(!FrontDeskProbe::connected(main.desk()));
            QVERIFY(!FrontDeskProbe::handleOpen(main.desk()));
        }
        // Stored scrambled, read back at the next start.
        QFile f(m_dir->file(QStringLiteral("dasj/ckwz.ini")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        // The raw bytes do not contain 123, so the position is not stored as plain text, yet
        // readSetting gives it back.
        QVERIFY(!raw.contains("123"));
        QCOMPARE(readSetting(Settings::MainWindowLeft), QStringLiteral("123"));
        Application againApp;
        MainWindow& again = againApp.window();
        QVERIFY(againApp.bringUpFrontDesk());
        // The next start moves the window to the saved left and top, here 123 and 45.
        QCOMPARE(again.pos(), QPoint(123, 45));
    }

    // The watcher runs during the login, over the hidden window at 0,0; with
    // the mouse away from it that starts the upward slide there.
    void aQuickLoginStillShowsTheSavedPosition_data() {
        // false logs in before the watcher's first tick; true waits until the timer 时钟2 is running
        // first.
        QTest::addColumn<bool>("slideRunning");
        QTest::newRow("before the watcher's first tick") << false;
        QTest::newRow("while the watcher's slide runs") << true;
    }
    void aQuickLoginStillShowsTheSavedPosition() {
        QFETCH(bool, slideRunning);
        // The pointer is fixed at 500,300 with no widget under it, so the watcher always finds the
        // mouse away from the window.
        struct FakePointer : PointerSeam {
            QPoint position() const override { return QPoint(500, 300); }
            QWidget* widgetUnder() const override { return nullptr; }
        } away;
        setPointer(&away);
        // The guard restores the real pointer even if the test fails.
        const auto restore = qScopeGuard([] { setPointer(nullptr); });
        // The saved position is top 120 and left 100, written before the Application reads it.
        writeSetting(Settings::MainWindowTop, QStringLiteral("120"));
        writeSetting(Settings::MainWindowLeft, QStringLiteral("100"));
        Application app;
        MainWindow& main = app.window();
        auto* slide = control<QTimer>(&main, QStringLiteral("时钟2"));
        bool sawSlide = false;
        whenShown<OperatorLoginWindow>([&](OperatorLoginWindow* login) {
            if (slideRunning) {
                // Waits up to 2000 ms for the timer to start; if it never does, the login is
                // cancelled so startUp returns and the sawSlide comparison fails instead of
                // hanging.
                sawSlide = QTest::qWaitFor([&] { return slide->isActive(); }, 2000);
                if (!sawSlide) {
                    form(login)->按钮取消->click();
                    return;
                }
            }
            QTest::qWait(30); // logged in within 50 ms
            logIn(login, 1, QStringLiteral("3079"));
        });
        app.startUp();
        QCOMPARE(sawSlide, slideRunning);
        QVERIFY(main.isVisible());
        // Shown at the saved left and top, not where the slide would move the window.
        QCOMPARE(main.pos(), QPoint(100, 120));
        // Longer than a watcher period: time for any slide left running.
        QTest::qWait(600);
        QCOMPARE(main.pos(), QPoint(100, 120));
        m_boxes->answer(MsgButton::Yes);
        app.exitProgram();
        QVERIFY(m_exit->exited);
        // Exit writes back the same values, so no slide changed the stored position.
        QCOMPARE(readSetting(Settings::MainWindowTop), QStringLiteral("120"));
        QCOMPARE(readSetting(Settings::MainWindowLeft), QStringLiteral("100"));
    }

    void backupButtonNeedsTheBackupSetting() {
        Application app;
        MainWindow& main = app.window();
        QVERIFY(app.bringUpFrontDesk());
        // The test directory has no backup setting, so the button only shows a box.
        control<QToolButton>(&main, QStringLiteral("超级按钮备份数据"))->click();
        QCOMPARE(m_boxes->texts(), QStringList{QStringLiteral("您尚未设置数据库，请设置后备份！")});
        QCOMPARE(m_boxes->lastTitle(), QStringLiteral("数据备份"));
    }

    void lockOpensOnlyWithTheOperatorsOwnPassword_data() {
        // An empty field gets a prompt; another operator's password and one with a leading blank
        // get the same refusal; the operator's own password opens the lock with no box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "请输入操作员密码";
        QTest::newRow("other operator's") << "9317"
                                          << "操作员密码错误！请核对后重新输入";
        QTest::newRow("with a blank") << " 3079"
                                      << "操作员密码错误！请核对后重新输入";
        QTest::newRow("own") << "3079"
                             << "";
    }
    void lockOpensOnlyWithTheOperatorsOwnPassword() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Application app;
        MainWindow& main = app.window();
        QVERIFY(app.bringUpFrontDesk());
        main.desk().setCurrentOperator(QStringLiteral("前台服务员"));
        main.move(100, 0);
        LockWindow lock(&main);
        // With the sidebar at left 100 the lock opens at x 110, and y is 579 / 2, which is 289 in
        // integer division.
        QCOMPARE(lock.pos(), QPoint(110, 579 / 2));
        QCOMPARE(lock.windowModality(), Qt::ApplicationModal);
        QCOMPARE(form(lock)->编辑框输入操作员密码->echoMode(), QLineEdit::Password);
        lock.show();
        // isOpen is static, so it reports the lock window from anywhere once it is shown.
        QVERIFY(LockWindow::isOpen());
        form(lock)->编辑框输入操作员密码->setText(typed);
        QTest::keyClick(form(lock)->编辑框输入操作员密码, Qt::Key_Return);
        if (message.isEmpty()) {
            QVERIFY(m_boxes->texts().isEmpty());
            // The right password accepts the dialog and hides it.
            QCOMPARE(lock.result(), int(QDialog::Accepted));
            QVERIFY(!lock.isVisible());
        } else {
            QCOMPARE(m_boxes->texts(), QStringList{message});
            QCOMPARE(m_boxes->lastTitle(), QStringLiteral("锁定窗口"));
            QVERIFY(lock.isVisible());
            // A refusal keeps the typed text in the field.
            QCOMPARE(form(lock)->编辑框输入操作员密码->text(), typed);
            lock.close(); // refused: only the password opens it
            // close does not hide the lock, so only the password can open it.
            QVERIFY(lock.isVisible());
        }
    }

    void smallWindowsOpenBesideTheSidebar_data() {
        // The pointer sits at 50,200 and the window is 300 by 200; its top always takes the
        // pointer's y, 200.
        QTest::addColumn<int>("mainLeft");
        QTest::addColumn<bool>("overList");
        QTest::addColumn<QPoint>("expected");
        // On the left, x is the sidebar's left minus 305: 300 gives -5 and 305 gives 0; with the
        // sidebar at 100 the window goes to the right, at x 360.
        QTest::newRow("no room on the left") << 100 << true << QPoint(360, 200);
        QTest::newRow("room on the left") << 300 << true << QPoint(-5, 200);
        QTest::newRow("exactly enough room") << 305 << true << QPoint(0, 200);
        // When the pointer is not over the list the window stays where it was, at 7,8.
        QTest::newRow("not opened from the list") << 300 << false << QPoint(7, 8);
    }
    void smallWindowsOpenBesideTheSidebar() {
        QFETCH(int, mainLeft);
        QFETCH(bool, overList);
        QFETCH(QPoint, expected);
        struct FakePointer : PointerSeam {
            QWidget* under = nullptr;
            QPoint position() const override { return QPoint(50, 200); }
            QWidget* widgetUnder() const override { return under; }
        } fake;
        setPointer(&fake);
        Application app;
        MainWindow& main = app.window();
        main.move(mainLeft, 0);
        QWidget* list = control<QTableView>(&main, QStringLiteral("超级列表框载入会员数据"));
        // The list is reported as the widget under the pointer only when the row asks for it.
        fake.under = overList ? list : nullptr;
        QWidget details;
        details.resize(300, 200);
        details.move(7, 8);
        placeBesideMainWindow(&details, list);
        // The real pointer is restored straight after placement, before any check can fail.
        setPointer(nullptr);
        QCOMPARE(details.pos(), expected);
    }

    void trayShowsTheHiddenSidebar() {
        Application app;
        MainWindow& main = app.window();
        QVERIFY(app.bringUpFrontDesk());
        main.show();
        // Minimizing hides the sidebar to the tray and changes the tray tooltip.
        control<QToolButton>(&main, QStringLiteral("图形按钮最小化"))->click();
        QVERIFY(!main.isVisible());
        QCOMPARE(main.trayIcon()->toolTip(), QStringLiteral("鹭汀会员管理"));
        // Only event kind 1 shows the sidebar; kind 2 leaves it hidden.
        main.handleTrayEvent(2); // other kinds are ignored
        QVERIFY(!main.isVisible());
        main.handleTrayEvent(1);
        QVERIFY(main.isVisible());
        QCOMPARE(main.trayMenu()->actions().size(), 2);
        QCOMPARE(main.trayMenu()->actions().at(0)->text(), QStringLiteral("显示主窗口"));
        QCOMPARE(main.trayMenu()->actions().at(1)->text(), QStringLiteral("退出程序"));
        main.hide();
        // The tray menu's first action shows a hidden sidebar again.
        main.trayMenu()->actions().at(0)->trigger();
        QVERIFY(main.isVisible());
    }

    void operationLogRowCarriesOperatorAndDay() {
        // The clock stands one second before midnight on 5 January, so the two rows fall on
        // different days.
        FakeClock clock(QDateTime(QDate(2010, 1, 5), QTime(23, 59, 59)));
        Application app;
        MainWindow& main = app.window();
        QVERIFY(app.bringUpFrontDesk());
        main.desk().setCurrentOperator(QStringLiteral("前台服务员"));
        main.desk().logOperation(QStringLiteral("会员挂失：卡号：100"));
        // Two seconds later it is 6 January, so the second row carries the next day.
        clock.set(QDateTime(QDate(2010, 1, 6), QTime(0, 0, 1)));
        main.desk().logOperation(QStringLiteral("会员挂失：卡号：101"));
        auto db = main.desk().connection();
        // Only one row falls between 5 January and 5 January, so the operation time is stored as a
        // day without a time.
        QCOMPARE(db->scalar(QStringLiteral(
                                "select count(*) from caozuojilu where 操作时间 >= ? and 操作时间 <= ?"),
                            {QDate(2010, 1, 5), QDate(2010, 1, 5)})
                     .toInt(),
                 1);
        // Operator, day and event text are joined with '|' to compare the first row in one value.
        QCOMPARE(db->scalar(QStringLiteral(
                                "select 操作员 || '|' || 操作时间 || '|' || 操作事件信息 from caozuojilu "
                                "order by id limit 1"))
                     .toString(),
                 QStringLiteral("前台服务员|2010-01-05|会员挂失：卡号：100"));
        // Logging leaves no query or handle open on the desk.
        QVERIFY(FrontDeskProbe::leftNothingOpen(main.desk()));
    }
};

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
