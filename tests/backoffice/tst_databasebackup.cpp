// The backup window from the sidebar, the quick backup of F7 and the exit,
// and the exit's upload after a failed backup.
#include "backoffice/backup/databasebackupwindow.h"
#include "backoffice/backup/databasecopy.h"
#include "backoffice/mail/uploadstatuswindow.h"
#include "backoffice/openers.h"
#include "backofficefixture.h"
#include "dialogcatcher.h"
#include "fakehotkeys.h"
#include "permissionchecks.h"
#include "services/memberdatabase.h"
#include "services/settingsstore.h"
#include "ui_databasebackupwindow.h"
#include "ui_uploadstatuswindow.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString failedText = QStringLiteral("数据备份失败！请检查备份路径");
const QString samePathText = QStringLiteral("备份路径不可与数据库文件相同，请重新选择！");

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Which of the backups runs a case: the window's, F7's or the exit's.
enum class Route { Window, Quick, Exit };
const char* routeName(int route) {
    return route == int(Route::Window) ? "window" : route == int(Route::Quick) ? "quick" : "exit";
}

// Runs the backup of the route with the stored BackupPath; gives the popups
// that showed (their text and place) while the clock paused.
struct Popup {
    QString text;
    QPoint at;
    int pause;
};
QList<Popup> runBackup(BackOfficeFixture& f, Route route) {
    QList<Popup> popups;
    f.clock.onPause = [&](int ms) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* status = qobject_cast<UploadStatusWindow*>(w); status && status->isVisible())
                popups.append({status->ui->透明标签上传状态->text(), status->pos(), ms});
    };
    if (route == Route::Quick) {
        quickBackup(f.main.get());
    } else if (route == Route::Window) {
        DatabaseBackupWindow window(f.main.get());
        window.ui->按钮备份数据->click();
    } else {
        writeSetting(Settings::BackupAtExit, QStringLiteral("退出时备份"));
        if (f.main->bringUpFrontDesk()) {
            f.clock.pauses.clear();
            f.boxes.clear();
            f.boxes.answer(MsgButton::Yes);
            f.main->exitProgram();
        }
    }
    f.clock.onPause = nullptr;
    return popups;
}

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
        QCOMPARE(window.ui->编辑框数据库备份位置->text(), target);
        QCOMPARE(window.ui->编辑框数据库所在位置->text(), f.dir.databaseFile());
        QVERIFY(window.ui->编辑框数据库所在位置->isHidden());
        QCOMPARE(window.ui->标签1->text(), QStringLiteral("备份完成：0%"));
        const qint64 size = QFileInfo(f.dir.databaseFile()).size();
        QCOMPARE(window.ui->标签取文件大小->text(), QString::number(size / 1024) + QStringLiteral("KB"));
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
        QTimer::singleShot(0, &window, [&] {
            sawCopy = true;
            buttonEnabled = window.ui->按钮备份数据->isEnabled();
            window.close();
            window.reject();
            stayedOpen = window.isVisible();
        });
        window.ui->按钮备份数据->click();
        QVERIFY(sawCopy);
        QVERIFY(!buttonEnabled);
        QVERIFY(stayedOpen);
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("数据库备份成功")});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据备份"));
        QCOMPARE(window.ui->标签1->text(), QStringLiteral("已备份：100%"));
        QCOMPARE(window.ui->进度条本分文件->value(), 0);
        QVERIFY(window.ui->按钮备份数据->isEnabled());
        QVERIFY(window.isVisible());
        QVERIFY(bytesOf(target) == bytesOf(f.dir.databaseFile()));
        QVERIFY(isMemberDatabaseFile(target));
        // Nothing left beside it.
        QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList{"hybf.dak"});
    }

    // F1 stays live over the backup window, whose copy lets events run
    // between its blocks. A member added meanwhile is refused with the add's
    // own failure and is in neither file; the backup is whole and says so.
    // Afterwards the same add goes through.
    void memberAddedDuringTheCopyStaysOutOfIt() {
        FakeHotkeys keys;
        BackOfficeFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.main->bringUpFrontDesk());
        // Some 12 MB, so that the copy runs in several blocks.
        QVERIFY(f.db()->execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                           "INSERT INTO huiyuanxinxi (卡号, 姓名, 卡类型, 备注) "
                           "SELECT 'G' || i, '会员', '积分卡', hex(randomblob(1500)) FROM n")));
        QVERIFY(QFileInfo(f.dir.databaseFile()).size() > 8 * 1024 * 1024);
        const QString target = f.dir.file(QStringLiteral("hybf.dak"));
        writeSetting(Settings::BackupPath, target);
        f.boxes.clear();
        DialogCatcher catcher;
        catcher.onShow = [](QDialog* add) {
            add->findChild<QLineEdit*>(QStringLiteral("编辑框卡号"))->setText(QStringLiteral("N1"));
            auto* type = add->findChild<QComboBox*>(QStringLiteral("组合框卡类型"));
            type->setCurrentIndex(type->findText(QStringLiteral("积分卡")));
            add->findChild<QLineEdit*>(QStringLiteral("编辑框姓名"))->setText(QStringLiteral("张三"));
            add->findChild<QPushButton*>(QStringLiteral("按钮确定添加"))->click();
        };
        const auto cardsN1 = [](SqlConnection& db) {
            return db.scalar(QStringLiteral("select count(*) from huiyuanxinxi where 卡号 = 'N1'")).toInt();
        };

        DatabaseBackupWindow window(f.main.get());
        int percentAtAdd = -1;
        QTimer::singleShot(0, &window, [&] {
            percentAtAdd = window.ui->进度条本分文件->value();
            keys.press(112);
        });
        window.ui->按钮备份数据->click();
        QCOMPARE(catcher.classNames(), QStringList{"AddMemberWindow"});
        QVERIFY2(percentAtAdd > 0 && percentAtAdd < 100, qPrintable(QString::number(percentAtAdd)));
        QCOMPARE(f.boxes.texts(), QStringList({"确认添加会员？", "会员添加失败！", "数据库备份成功"}));
        QCOMPARE(cardsN1(*f.db()), 0);
        {
            const auto backup = SqlConnection::open(target, f.dir.config().databasePassword);
            QVERIFY(backup);
            QCOMPARE(backup->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
                     QStringLiteral("ok"));
            QCOMPARE(cardsN1(*backup), 0);
            QCOMPARE(backup->scalar(QStringLiteral("select count(*) from huiyuanxinxi")).toInt(), 4000);
        }
        QVERIFY(isMemberDatabaseFile(target));

        f.boxes.clear();
        f.boxes.answer(MsgButton::Ok);
        f.boxes.answer(MsgButton::Cancel);
        keys.press(112);
        QCOMPARE(f.boxes.texts(), QStringList({"确认添加会员？", "添加会员成功！是否继续添加？"}));
        QCOMPARE(cardsN1(*f.db()), 1);
    }

    void quickBackupShowsThePopupBesideTheSidebar() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        const QString target = f.dir.file(QStringLiteral("quick.dak"));
        writeSetting(Settings::BackupPath, target);
        QVERIFY(writeBytes(target, "an older backup"));
        f.main->move(140, 60);
        const QList<Popup> popups = runBackup(f, Route::Quick);
        QCOMPARE(popups.size(), 1);
        QCOMPARE(popups.first().text, QStringLiteral("数据已备份到指定目录"));
        QCOMPARE(popups.first().pause, 1500);
        QCOMPARE(popups.first().at, QPoint(140, f.main->height() - 255));
        QCOMPARE(f.clock.pauses, QList<int>{1500});
        QVERIFY(f.boxes.texts().isEmpty());
        QVERIFY(bytesOf(target) == bytesOf(f.dir.databaseFile()));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<UploadStatusWindow*>(w) || !w->isVisible());
    }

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
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("where"); // "empty", "missing folder", "read-only folder", "read-only
                                            // file", "program folder" (the target is pz/ itself)
        for (const char* where :
             {"empty", "missing folder", "read-only folder", "read-only file", "program folder"}) {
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
        QString target = older;
        if (where == QStringLiteral("empty"))
            target.clear();
        else if (where == QStringLiteral("missing folder"))
            target = f.dir.file(QStringLiteral("nowhere/hybf.dak"));
        else if (where == QStringLiteral("program folder"))
            target = f.dir.file(QStringLiteral("pz"));
        writeSetting(Settings::BackupPath, target);
        FilePermissionsApplied applied;
        QVERIFY(applied.isValid());
        if (where == QStringLiteral("read-only folder"))
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (where == QStringLiteral("read-only file"))
            QFile::setPermissions(older, QFileDevice::ReadOwner);

        const QList<Popup> popups = runBackup(f, Route(route));
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(popups.isEmpty());
        QCOMPARE(f.boxes.texts(), QStringList{failedText});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据备份"));
        QCOMPARE(f.boxes.boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(bytesOf(older), QByteArray("an older backup"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"hybf.dak"});
        QVERIFY(!QFile::exists(f.dir.file(QStringLiteral("nowhere"))));
        QVERIFY(QFileInfo(f.dir.file(QStringLiteral("pz"))).isDir());
    }

    // A backup over any file the program keeps itself would leave it unable
    // to start: each is refused as the database is, and stays as it was.
    void backupOverAProgramFileIsRefused_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("relative"); // "exe": the executable
        QTest::addColumn<bool>("link");
        for (int r : {int(Route::Window), int(Route::Quick), int(Route::Exit)}) {
            const char* name = routeName(r);
            QTest::addRow("%s, the database", name) << r << "dasj/fjsj.mdb" << false;
            QTest::addRow("%s, through ..", name) << r << "dasj/../dasj/fjsj.mdb" << false;
            QTest::addRow("%s, a link to it", name) << r << "link.dak" << true;
            QTest::addRow("%s, installation.ini", name) << r << "installation.ini" << false;
            QTest::addRow("%s, a file under pz", name) << r << "pz/yx.ini" << false;
            QTest::addRow("%s, the executable", name) << r << "exe" << false;
        }
        const int quick = int(Route::Quick);
        QTest::newRow("quick, the journal") << quick << "dasj/fjsj.mdb-journal" << false;
        QTest::newRow("quick, the lock") << quick << "dasj/fjsj.lock" << false;
        QTest::newRow("quick, a file under dasj") << quick << "dasj/ckwz.ini" << false;
        QTest::newRow("quick, qd.ini") << quick << "qd.ini" << false;
        QTest::newRow("quick, a pz file not made yet") << quick << "pz/sfb2.ini" << false;
        QTest::newRow("quick, through a link to pz") << quick << "pzlink/yx.ini" << false;
    }
    void backupOverAProgramFileIsRefused() {
        QFETCH(int, route);
        QFETCH(QString, relative);
        QFETCH(bool, link);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        writeSetting(Settings::MailUser, QStringLiteral("shop"));
        writeSetting(Settings::MainWindowTop, QStringLiteral("10"));
        // The executable as it lies in the program directory.
        const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(writeBytes(f.dir.file(exe), "the program itself"));
        QVERIFY(QFile::link(f.dir.file(QStringLiteral("pz")), f.dir.file(QStringLiteral("pzlink"))));
        const QString target = f.dir.file(relative == QStringLiteral("exe") ? exe : relative);
        if (link)
            QVERIFY(QFile::link(f.dir.databaseFile(), target));
        writeSetting(Settings::BackupPath, target);
        const QString ownFiles[] = {f.dir.databaseFile(), f.dir.file(QStringLiteral("installation.ini")),
                                    f.dir.file(QStringLiteral("pz/yx.ini")),
                                    f.dir.file(QStringLiteral("dasj/ckwz.ini")), f.dir.file(exe)};
        QList<QByteArray> before;
        for (const QString& file : ownFiles)
            before << bytesOf(file);
        const QDateTime modified = QFileInfo(f.dir.databaseFile()).lastModified();
        const bool existed = QFileInfo::exists(target);
        const QStringList dasj = QDir(f.dir.file(QStringLiteral("dasj"))).entryList(QDir::Files);

        QVERIFY(runBackup(f, Route(route)).isEmpty());
        const QStringList expected = route == int(Route::Exit)
                                         ? QStringList{QStringLiteral("您确定要退出吗？"), samePathText}
                                         : QStringList{samePathText};
        QCOMPARE(f.boxes.texts(), expected);
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据备份"));
        QCOMPARE(f.exit.exited, route == int(Route::Exit));
        for (qsizetype i = 0; i < before.size(); ++i) {
            // The exit stores the window's place, as it always does.
            if (route != int(Route::Exit) || !ownFiles[i].endsWith(QStringLiteral("ckwz.ini")))
                QVERIFY2(bytesOf(ownFiles[i]) == before.at(i), qPrintable(ownFiles[i]));
        }
        QCOMPARE(QFileInfo(f.dir.databaseFile()).lastModified(), modified);
        QCOMPARE(QFileInfo::exists(target), existed);
        QCOMPARE(QDir(f.dir.file(QStringLiteral("dasj"))).entryList(QDir::Files), dasj);
        // The next start reads the installation again and opens the database.
        f.main->desk().closeDatabaseObjects();
        setProgramDirectory(f.dir.path());
        QVERIFY(f.main->desk().openDatabaseObjects());
        QCOMPARE(readSetting(Settings::MailUser), QStringLiteral("shop"));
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
        f.main->desk().closeDatabaseObjects();
        QVERIFY(QFile::resize(f.dir.databaseFile(), 0));
        const QString target = f.dir.file(QStringLiteral("hybf.dak"));
        writeSetting(Settings::BackupPath, target);
        QVERIFY(runBackup(f, Route(route)).isEmpty());
        QCOMPARE(f.boxes.texts(), QStringList{failedText});
        QVERIFY(!QFile::exists(target));
    }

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
        window.ui->按钮1->click();
        QCOMPARE(window.ui->标签2->text(), label);
        QCOMPARE(f.desktop.opened,
                 opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl::fromLocalFile(opened)});
        QVERIFY(f.boxes.texts().isEmpty());
    }

    void sidebarButtonOpensTheModalWindow() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        // An empty path in an existing file lets the window open.
        writeSetting(Settings::BackupPath, QString());
        DialogCatcher catcher;
        catcher.onShow = [](QDialog* d) {
            QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("编辑框数据库备份位置"))->text(), QString());
        };
        control<QToolButton>(f.main.get(), QStringLiteral("超级按钮备份数据"))->click();
        QCOMPARE(catcher.classNames(), QStringList{"DatabaseBackupWindow"});
        QVERIFY(catcher.shown.first().modal);
    }

    // The exit goes on after each failure and ends the program.
    void exitAfterFailedBackupAndUpload() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        writeSetting(Settings::BackupAtExit, QStringLiteral("退出时备份"));
        writeSetting(Settings::MailUploadAtExit, QStringLiteral("退出时上传数据"));
        writeSetting(Settings::BackupPath, QString());
        QVERIFY(f.main->bringUpFrontDesk());
        f.main->move(77, 33);
        f.boxes.clear();
        f.boxes.answer(MsgButton::Yes);
        f.main->exitProgram();
        QCOMPARE(f.boxes.texts(), QStringList({"您确定要退出吗？", failedText,
                                               "邮箱连接失败，请检查网络连接状态！核对用户名密码"}));
        QCOMPARE(f.boxes.boxes().at(1).title, QStringLiteral("数据备份"));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("文件发送"));
        QVERIFY(f.exit.exited);
        QCOMPARE(readSetting(Settings::MainWindowLeft), QStringLiteral("77"));
        QCOMPARE(readSetting(Settings::MainWindowTop), QStringLiteral("33"));
        QVERIFY(f.clock.pauses.isEmpty());
    }
};

QTEST_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
