// What the sidebar does around the back office: it hides when the back
// office opens; its backup button, F1 while the backup copies, and the
// exit's backup and upload.
#include "../backoffice/backupruns.h"
#include "app/application.h"
#include "app/mainwindow.h"
#include "backoffice/backofficewindow.h"
#include "dialogcatcher.h"
#include "fakehotkeys.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "messagerecorder.h"
#include "programdir.h"
#include "services/memberdatabase.h"
#include "services/settingsstore.h"
#include "ui_databasebackupwindow.h"
#include "ui_uploadstatuswindow.h"
#include "uidriver.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

const QString failedText = QStringLiteral("数据备份失败！请检查备份路径");
const QString samePathText = QStringLiteral("备份路径不可与数据库文件相同，请重新选择！");

// A run as the login leaves it: a fresh program directory, the main window
// with its database objects open, and the seams replaced.
struct SidebarRun {
    SidebarRun() : app(std::make_unique<Application>()), main(&app->window()) {
        ok = dir.isValid() && main->desk().openDatabaseObjects();
    }
    ~SidebarRun() {
        office.reset();
        app.reset();
    }
    std::shared_ptr<SqlConnection> db() const { return main->desk().connection(); }

    TestProgramDir dir;
    MessageRecorder boxes;
    FakeClock clock{QDateTime(QDate(2010, 1, 7), QTime(9, 30))};
    FakeFileDialogs dialogs;
    ExitRecorder exit;
    DesktopRecorder desktop;
    std::unique_ptr<Application> app;
    QPointer<MainWindow> main; // the application's
    std::unique_ptr<BackOfficeWindow> office;
    bool ok = false;
};

const char* routeName(int route) {
    return route == int(Route::Window) ? "window" : route == int(Route::Quick) ? "quick" : "exit";
}

// The backup of the route; the exit's as the sidebar's exit runs it, with
// the backup set on and the question answered yes.
QList<Popup> runBackup(SidebarRun& f, Route route) {
    return runBackup(f.clock, f.main.get(), route, [&f] {
        writeSetting(Settings::BackupAtExit, QStringLiteral("退出时备份"));
        if (f.app->bringUpFrontDesk()) {
            f.clock.pauses.clear();
            f.boxes.clear();
            f.boxes.answer(MsgButton::Yes);
            f.app->exitProgram();
        }
    });
}

} // namespace

class TestSidebarBackOffice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingTheBackOfficeHidesTheSidebar() {
        SidebarRun f;
        QVERIFY(f.ok);
        f.main->show();
        f.office = std::make_unique<BackOfficeWindow>(f.main->desk());
        QVERIFY(!f.main->isVisible());
    }

    // F1 stays live over the backup window, whose copy lets events run
    // between its blocks. A member added meanwhile is refused with the add's
    // own failure and is in neither file; the backup is whole and says so.
    // Afterwards the same add goes through.
    void memberAddedDuringTheCopyStaysOutOfIt() {
        FakeHotkeys keys;
        SidebarRun f;
        QVERIFY(f.ok);
        QVERIFY(f.app->bringUpFrontDesk());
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
            percentAtAdd = form(window)->进度条本分文件->value();
            keys.press(112);
        });
        form(window)->按钮备份数据->click();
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
        SidebarRun f;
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

    void sidebarButtonOpensTheModalWindow() {
        SidebarRun f;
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
        SidebarRun f;
        QVERIFY(f.ok);
        writeSetting(Settings::BackupAtExit, QStringLiteral("退出时备份"));
        writeSetting(Settings::MailUploadAtExit, QStringLiteral("退出时上传数据"));
        writeSetting(Settings::BackupPath, QString());
        QVERIFY(f.app->bringUpFrontDesk());
        f.main->move(77, 33);
        f.boxes.clear();
        f.boxes.answer(MsgButton::Yes);
        f.app->exitProgram();
        QCOMPARE(f.boxes.texts(), QStringList({"您确定要退出吗？", failedText,
                                               "邮箱连接失败，请检查网络连接状态！核对用户名密码"}));
        QCOMPARE(f.boxes.boxes().at(1).title, QStringLiteral("数据备份"));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("文件发送"));
        QVERIFY(f.exit.exited);
        QCOMPARE(readSetting(Settings::MainWindowLeft), QStringLiteral("77"));
        QCOMPARE(readSetting(Settings::MainWindowTop), QStringLiteral("33"));
        QVERIFY(f.clock.pauses.isEmpty());
    }

    // The switches are read once, at start-up: a setting changed during the
    // run, or a hidden field written over, does not change what the exit
    // runs. The hidden fields carry the texts as stored.
    void exitRunsWhatStartUpRead_data() {
        QTest::addColumn<QString>("backupAtStart");
        QTest::addColumn<QString>("uploadAtStart");
        QTest::addColumn<QStringList>("texts");
        const QString upload = QStringLiteral("邮箱连接失败，请检查网络连接状态！核对用户名密码");
        QTest::newRow("both on") << "退出时备份"
                                 << "退出时上传数据" << QStringList{failedText, upload};
        QTest::newRow("backup only") << "退出时备份"
                                     << "" << QStringList{failedText};
        QTest::newRow("upload only") << ""
                                     << "退出时上传数据" << QStringList{upload};
        QTest::newRow("both off") << ""
                                  << "" << QStringList{};
        QTest::newRow("other texts are off") << "退出时备份 "
                                             << "退出时上传" << QStringList{};
    }
    void exitRunsWhatStartUpRead() {
        QFETCH(QString, backupAtStart);
        QFETCH(QString, uploadAtStart);
        QFETCH(QStringList, texts);
        SidebarRun f;
        QVERIFY(f.ok);
        writeSetting(Settings::BackupAtExit, backupAtStart);
        writeSetting(Settings::MailUploadAtExit, uploadAtStart);
        writeSetting(Settings::BackupPath, QString());
        QVERIFY(f.app->bringUpFrontDesk());
        auto* backupField = control<QLineEdit>(f.main.get(), QStringLiteral("编辑框是否退出时备份数据"));
        auto* uploadField = control<QLineEdit>(f.main.get(), QStringLiteral("编辑框是否退出时上传数据"));
        QCOMPARE(backupField->text(), backupAtStart);
        QCOMPARE(uploadField->text(), uploadAtStart);
        // Each switch turned the other way during the run.
        const auto flipped = [](const QString& at, const char* on) {
            return at == QString::fromUtf8(on) ? QString() : QString::fromUtf8(on);
        };
        writeSetting(Settings::BackupAtExit, flipped(backupAtStart, "退出时备份"));
        writeSetting(Settings::MailUploadAtExit, flipped(uploadAtStart, "退出时上传数据"));
        backupField->setText(flipped(backupAtStart, "退出时备份"));
        uploadField->setText(flipped(uploadAtStart, "退出时上传数据"));
        f.boxes.clear();
        f.boxes.answer(MsgButton::Yes);
        f.app->exitProgram();
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("您确定要退出吗？")} + texts);
        QVERIFY(f.exit.exited);
    }
};

QTEST_MAIN(TestSidebarBackOffice)
#include "tst_sidebarbackoffice.moc"
