// The backup window and the quick backup (of F7 and the exit).
#include "backoffice/backup/databasecopy.h"
#include "backofficefixture.h"
#include "backupruns.h"
#include "failingsync.h"
#include "form.h"
#include "permissionchecks.h"
#include "services/memberdatabase.h"
#include "services/settingsstore.h"
#include "ui_databasebackupwindow.h"
#include "ui_uploadstatuswindow.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cerrno>
#include <optional>

namespace {

// The one text every failed backup shows, on the window route and the quick route alike, with the
// warning icon checked in failedBackups.
const QString failedText = QStringLiteral("数据备份失败！请检查备份路径");

// Passes the fixture's clock and main window to the shared runner; the returned list holds the
// popups shown during the run.
QList<Popup> runBackup(BackOfficeFixture& f, Route route) {
    return runBackup(f.clock, f.main.get(), route);
}

// The kernel's copy for the length of a test, refused with error after
// `copies` calls (error 0: never refused).
struct KernelCopyRefused {
    // Hooks the file-range copy that copyDatabaseFile goes through, for as long as this object
    // lives. The first `copies` calls go to the real copy_file_range and every later one fails
    // with errno set to `error`; with error 0, all calls go through. The lambda captures this, so
    // the object must outlive every copy it serves.
    KernelCopyRefused(int error, int copies) {
        setFileRangeCopy(
            [this, error, copies](int in, qint64 from, int out, qint64 to, qint64 length) -> qint64 {
                if (error != 0 && calls >= copies) {
                    errno = error;
                    return -1;
                }
                ++calls;
                // The offsets are passed by pointer, so copy_file_range advances these locals and
                // leaves both files' positions alone. Each call copies at the offsets the caller
                // gave.
                off_t inOffset = from;
                off_t outOffset = to;
                return ::copy_file_range(in, &inOffset, out, &outOffset, size_t(length), 0);
            });
    }
    // Hands back an empty function, so the hook does not outlive this object's capture.
    ~KernelCopyRefused() { setFileRangeCopy({}); }
    int calls = 0; // copies the kernel was asked for
};

} // namespace

class TestDatabaseBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowShowsWhereAndHowBig() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        const QString target = f.dir.file(QStringLiteral("hybf.dak"));
        writeSetting(Settings::BackupPath, target);
        DatabaseBackupWindow window(f.main.get());
        QCOMPARE(window.windowTitle(), QStringLiteral("数据库备份"));
        QCOMPARE(window.size(), QSize(404, 181));
        QCOMPARE(form(window)->编辑框数据库备份位置->text(), target);
        QCOMPARE(form(window)->编辑框数据库所在位置->text(), f.dir.databaseFile());
        // The database location box holds the path but stays hidden.
        QVERIFY(form(window)->编辑框数据库所在位置->isHidden());
        QCOMPARE(form(window)->标签1->text(), QStringLiteral("备份完成：0%"));
        const qint64 size = QFileInfo(f.dir.databaseFile()).size();
        // Sizes are whole kibibytes, rounded down. 622592 bytes is exactly 608×1024, so it gives
        // 608KB; 622592+1023 still gives 608KB; and 1023 bytes gives 0KB.
        QCOMPARE(form(window)->标签取文件大小->text(), QString::number(size / 1024) + QStringLiteral("KB"));
        QCOMPARE(databaseSizeText(622592), QStringLiteral("608KB"));
        QCOMPARE(databaseSizeText(622592 + 1023), QStringLiteral("608KB"));
        QCOMPARE(databaseSizeText(1023), QStringLiteral("0KB"));
    }

    void backupButtonCopiesTheDatabase() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.addMember(officeMember(QStringLiteral("1001"))));
        const QString target = f.dir.file(QStringLiteral("备份/hybf.dak"));
        QVERIFY(QDir().mkpath(QFileInfo(target).path()));
        writeSetting(Settings::BackupPath, target);
        DatabaseBackupWindow window(f.main.get());
        window.show();
        // What the window allows while the copy lets events run.
        bool sawCopy = false, buttonEnabled = true, stayedOpen = false;
        // A zero-time timer fires only once the event loop runs, which here happens inside click()
        // while the copy lets events run between blocks. From there it reads the button state and
        // tries both close() and reject().
        QTimer::singleShot(0, &window, [&] {
            sawCopy = true;
            buttonEnabled = form(window)->按钮备份数据->isEnabled();
            window.close();
            window.reject();
            stayedOpen = window.isVisible();
        });
        form(window)->按钮备份数据->click();
        QVERIFY(sawCopy);
        QVERIFY(!buttonEnabled);
        // During the copy the button was off and the window refused to close, so no second backup
        // could start; both come back once the copy ends.
        QVERIFY(stayedOpen);
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("数据库备份成功")});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据备份"));
        // A finished copy leaves the label at 100% and resets the progress bar to 0.
        QCOMPARE(form(window)->标签1->text(), QStringLiteral("已备份：100%"));
        QCOMPARE(form(window)->进度条本分文件->value(), 0);
        QVERIFY(form(window)->按钮备份数据->isEnabled());
        QVERIFY(window.isVisible());
        QVERIFY(bytesOf(target) == bytesOf(f.dir.databaseFile()));
        QVERIFY(isMemberDatabaseFile(target));
        // Nothing left beside it.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList{"hybf.dak"});
    }

    void quickBackupShowsThePopupBesideTheSidebar() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        const QString target = f.dir.file(QStringLiteral("quick.dak"));
        writeSetting(Settings::BackupPath, target);
        QVERIFY(writeBytes(target, "an older backup"));
        // The popup takes the main window's x (140), but its y is the window's height minus 255,
        // with no regard to the window's own y of 60.
        f.main->move(140, 60);
        const QList<Popup> popups = runBackup(f, Route::Quick);
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().text, QStringLiteral("数据已备份到指定目录"));
        // The 1500 ms pause goes through the fixture's clock, which records it in pauses.
        QCOMPARE(popups.first().pause, 1500);
        QCOMPARE(popups.first().at, QPoint(140, f.main->height() - 255));
        QCOMPARE(f.clock.pauses, QList<int>{1500});
        QVERIFY(f.boxes.texts().isEmpty());
        QVERIFY(bytesOf(target) == bytesOf(f.dir.databaseFile()));
        // The quick backup leaves no upload status window visible.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<UploadStatusWindow*>(w) || !w->isVisible());
    }

    // The copy runs under the busy cursor, which is gone when its message or
    // popup shows; the window keeps its progress.
    void theBackupRunsUnderTheBusyCursor_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<bool>("fails");
        QTest::newRow("window") << int(Route::Window) << false;
        QTest::newRow("window, failed") << int(Route::Window) << true;
        QTest::newRow("quick") << int(Route::Quick) << false;
        QTest::newRow("quick, failed") << int(Route::Quick) << true;
    }
    void theBackupRunsUnderTheBusyCursor() {
        QFETCH(int, route);
        QFETCH(bool, fails);
        bool busyDuring = false;
        QList<bool> overriddenAtBox;
        BackOfficeFixture f;
        QVERIFY(f.ok);
        writeSetting(Settings::BackupPath,
                     f.dir.file(fails ? QStringLiteral("nowhere/hybf.dak") : QStringLiteral("hybf.dak")));
        // Samples the cursor from inside the run, which only happens if the copy lets the event
        // loop turn.
        QTimer::singleShot(0, f.main.get(), [&] { busyDuring = busyCursorShown(); });
        f.boxes.onShow = [&](const MessageRequest&) {
            overriddenAtBox << (QApplication::overrideCursor() != nullptr);
        };
        const QList<Popup> popups = runBackup(f, Route(route));
        // The window's copy lets events run between blocks; one that fails
        // at once runs none.
        if (Route(route) == Route::Quick || !fails)
            QVERIFY(busyDuring);
        // Each run gives exactly one piece of feedback: a box (the window route, and any failure)
        // or a popup (a quick success). The busy cursor is gone by then either way.
        QCOMPARE(overriddenAtBox.size() + popups.size(), 1);
        QVERIFY(!overriddenAtBox.contains(true));
        for (const Popup& popup : popups)
            QVERIFY(!popup.overridden);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Without a backup path setting, the quick route stops at a box and never pauses.
    void quickBackupNeedsTheBackupSetting() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        quickBackup(f.main.get());
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("您尚未设置数据库，请设置后备份！")});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据备份"));
        QVERIFY(f.clock.pauses.isEmpty());
    }

    // Nothing valid written: the failure, never the success, and an older
    // backup as it was.
    void failedBackups_data() {
        // Each of the six targets runs on both routes, twelve rows in all.
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("where"); // "empty", "missing folder", "read-only folder", "read-only
                                            // file", "program folder" (the target is pz/ itself),
                                            // "failing sync" (the disk's sync fails)
        for (const char* where : {"empty", "missing folder", "read-only folder", "read-only file",
                                  "program folder", "failing sync"}) {
            QTest::addRow("window, %s", where) << int(Route::Window) << where;
            QTest::addRow("quick, %s", where) << int(Route::Quick) << where;
        }
    }
    void failedBackups() {
        QFETCH(int, route);
        QFETCH(QString, where);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        const QString folder = f.dir.file(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(folder));
        const QString older = folder + QStringLiteral("/hybf.dak");
        QVERIFY(writeBytes(older, "an older backup"));
        // The read-only and failing-sync rows keep the older backup as their target, so they try
        // to overwrite an existing file.
        QString target = older;
        if (where == QStringLiteral("empty"))
            target.clear();
        else if (where == QStringLiteral("missing folder"))
            target = f.dir.file(QStringLiteral("nowhere/hybf.dak"));
        else if (where == QStringLiteral("program folder"))
            target = f.dir.file(QStringLiteral("pz"));
        // The "program folder" row points the target at the directory pz itself, which must still
        // be a directory afterwards.
        writeSetting(Settings::BackupPath, target);
        FilePermissionsApplied applied;
        QVERIFY(applied.isValid());
        if (where == QStringLiteral("read-only folder"))
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (where == QStringLiteral("read-only file"))
            QFile::setPermissions(older, QFileDevice::ReadOwner);

        // The failing sync exists only for its row and lives across the run; its call count shows
        // the backup reached the sync.
        std::optional<FailingSync> failing;
        if (where == QStringLiteral("failing sync"))
            failing.emplace();
        const QList<Popup> popups = runBackup(f, Route(route));
        if (failing)
            QVERIFY(failing->calls > 0);
        // The sync hook is removed and the folder made writable again before any check, because a
        // failed check returns at once and would skip this.
        failing.reset();
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(popups.isEmpty());
        QCOMPARE(f.boxes.texts(), QStringList{failedText});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据备份"));
        QCOMPARE(f.boxes.boxes().last().icon, MsgIcon::Warning);
        // Every failure leaves the older backup byte for byte, with no extra file beside it, no
        // "nowhere" folder created, and pz still a directory.
        QCOMPARE(bytesOf(older), QByteArray("an older backup"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"hybf.dak"});
        QVERIFY(!QFile::exists(f.dir.file(QStringLiteral("nowhere"))));
        QVERIFY(QFileInfo(f.dir.file(QStringLiteral("pz"))).isDir());
    }

    void emptyDatabaseFileFails_data() {
        QTest::addColumn<int>("route");
        QTest::newRow("window") << int(Route::Window);
        QTest::newRow("quick") << int(Route::Quick);
    }
    void emptyDatabaseFileFails() {
        QFETCH(int, route);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        // The database objects are closed before the file is cut to 0 bytes. An empty database
        // file then fails on both routes and creates no target.
        f.desk->closeDatabaseObjects();
        QVERIFY(QFile::resize(f.dir.databaseFile(), 0));
        const QString target = f.dir.file(QStringLiteral("hybf.dak"));
        writeSetting(Settings::BackupPath, target);
        QVERIFY(runBackup(f, Route(route)).isEmpty());
        QCOMPARE(f.boxes.texts(), QStringList{failedText});
        QVERIFY(!QFile::exists(target));
    }

    // Where the kernel will not copy between the two files the program
    // copies the bytes itself: the same file and the same progress, block
    // by block. A copy that fails on the way leaves the older backup.
    void kernelCopyOrTheProgramsOwn_data() {
        QTest::addColumn<int>("error");  // what the kernel answers; 0: it copies
        QTest::addColumn<int>("copies"); // calls it copies before it answers so
        QTest::addColumn<QList<int>>("progress");
        QTest::addColumn<bool>("copied");
        // The source is 9 MiB + 123 bytes and the blocks are 4 MiB, and the percents are
        // truncated: 4 MiB of 9437307 bytes is 44.4, giving 44; 8 MiB is 88.9, giving 88; and the
        // end gives 100.
        const QList<int> whole{44, 88, 100}; // three blocks of 4 MiB at most
        QTest::newRow("kernel copies") << 0 << 0 << whole << true;
        const std::pair<const char*, int> refusals[] = {{"EXDEV", EXDEV},
                                                        {"ENOSYS", ENOSYS},
                                                        {"EOPNOTSUPP", EOPNOTSUPP},
                                                        {"EINVAL", EINVAL},
                                                        {"EPERM", EPERM}};
        // Each of these refusals from the first call makes the program copy the bytes itself, with
        // the same progress and result as the kernel.
        for (const auto& [name, error] : refusals)
            QTest::addRow("refused: %s", name) << error << 0 << whole << true;
        // The kernel copies one block and then refuses, and the copy still completes with 44, 88,
        // 100.
        QTest::newRow("refused after a block") << int(EXDEV) << 1 << whole << true;
        // Other errors end the copy: EIO on the first call reports no progress, and ENOSPC after
        // one block reports 44 and fails.
        QTest::newRow("disk fails") << int(EIO) << 0 << QList<int>() << false;
        QTest::newRow("disk fails after a block") << int(ENOSPC) << 1 << QList<int>{44} << false;
    }
    void kernelCopyOrTheProgramsOwn() {
        QFETCH(int, error);
        QFETCH(int, copies);
        QFETCH(QList<int>, progress);
        QFETCH(bool, copied);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        // 9437184 + 123 = 9437307 bytes. fillRange fills size/4 = 2359326 words with seed-7 random
        // data and leaves the last 3 bytes zero, so every run copies the same bytes, and a block
        // written at the wrong offset shows up.
        QByteArray bytes(9 * 1024 * 1024 + 123, '\0');
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        const QString source = f.dir.file(QStringLiteral("big.bin"));
        QVERIFY(writeBytes(source, bytes));
        const QString folder = f.dir.file(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(folder));
        const QString older = folder + QStringLiteral("/hybf.dak");
        QVERIFY(writeBytes(older, "an older backup"));

        QList<int> percents;
        CopyOutcome outcome = CopyOutcome::SamePath;
        {
            KernelCopyRefused kernel(error, copies);
            outcome = copyDatabaseFile(source, older, [&](int percent) { percents << percent; });
            // With error 0 the kernel must have been used at least once; when it refuses, it must
            // have been reached at least `copies` times.
            QVERIFY(kernel.calls >= (error == 0 ? 1 : copies));
        }
        QCOMPARE(outcome, copied ? CopyOutcome::Copied : CopyOutcome::Failed);
        QCOMPARE(percents, progress);
        // A failed copy leaves the older backup as it was, and no other file in the folder.
        QVERIFY(bytesOf(older) == (copied ? bytes : QByteArray("an older backup")));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"hybf.dak"});
    }

    // The label keeps the folder with its trailing slash, while the opened path drops it. A bare
    // name has no folder, so the label is empty and nothing opens.
    void openShowsTheBackupsFolder_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::newRow("dak file") << "/x/y/abc.dak"
                                  << "/x/y/"
                                  << "/x/y";
        QTest::newRow("chinese folder") << "/备份/数据 1/hybf.dak"
                                        << "/备份/数据 1/"
                                        << "/备份/数据 1";
        QTest::newRow("bare name") << "hybf.dak"
                                   << ""
                                   << "";
    }
    void openShowsTheBackupsFolder() {
        QFETCH(QString, path);
        QFETCH(QString, label);
        QFETCH(QString, opened);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        writeSetting(Settings::BackupPath, path);
        DatabaseBackupWindow window(f.main.get());
        form(window)->按钮1->click();
        QCOMPARE(form(window)->标签2->text(), label);
        // Opening goes through the fixture's desktop, which records the URL, and shows no box.
        QCOMPARE(f.desktop.opened,
                 opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl::fromLocalFile(opened)});
        QVERIFY(f.boxes.texts().isEmpty());
    }
};

QTEST_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
