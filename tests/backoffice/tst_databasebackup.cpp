// The backup window from the sidebar, the quick backup of F7 and the exit,
// and the exit's upload after a failed backup.
#include "app/services/memberdatabase.h"
#include "app/services/settingsstore.h"
#include "backoffice/backup/databasebackupwindow.h"
#include "backoffice/backup/databasecopy.h"
#include "backoffice/mail/uploadstatuswindow.h"
#include "backoffice/openers.h"
#include "backofficefixture.h"
#include "dialogcatcher.h"
#include "permissionchecks.h"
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

// Which of the two backups runs a case.
enum class Route { Window, Quick };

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
    } else {
        DatabaseBackupWindow window(f.main.get());
        window.ui->按钮备份数据->click();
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
        QTest::addColumn<QString>("where"); // "empty", "missing folder", "read-only folder", "read-only file"
        for (const char* where : {"empty", "missing folder", "read-only folder", "read-only file"}) {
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
    }

    void backupOverTheDatabaseIsRefused_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("link");
        for (int r : {int(Route::Window), int(Route::Quick)}) {
            const char* name = r == int(Route::Window) ? "window" : "quick";
            QTest::addRow("%s, the file", name) << r << "dasj/fjsj.mdb" << false;
            QTest::addRow("%s, through ..", name) << r << "dasj/../dasj/fjsj.mdb" << false;
            QTest::addRow("%s, a link to it", name) << r << "link.dak" << true;
        }
    }
    void backupOverTheDatabaseIsRefused() {
        QFETCH(int, route);
        QFETCH(QString, relative);
        QFETCH(bool, link);
        BackOfficeFixture f;
        QVERIFY(f.ok);
        const QString target = f.dir.file(relative);
        if (link)
            QVERIFY(QFile::link(f.dir.databaseFile(), target));
        writeSetting(Settings::BackupPath, target);
        const QByteArray before = bytesOf(f.dir.databaseFile());
        const QDateTime modified = QFileInfo(f.dir.databaseFile()).lastModified();
        QVERIFY(runBackup(f, Route(route)).isEmpty());
        QCOMPARE(f.boxes.texts(), QStringList{samePathText});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("数据备份"));
        QVERIFY(bytesOf(f.dir.databaseFile()) == before);
        QCOMPARE(QFileInfo(f.dir.databaseFile()).lastModified(), modified);
        QCOMPARE(QDir(f.dir.file(QStringLiteral("dasj"))).entryList(QDir::Files), QStringList{"fjsj.mdb"});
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
