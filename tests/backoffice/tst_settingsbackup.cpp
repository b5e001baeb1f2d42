// Page "备份恢复设置": the backup path, the exit options with the mail
// account, and the restore of a backup over the database.
#include "backoffice/backup/databasecopy.h"
#include "backoffice/openers.h"
#include "failingsync.h"
#include "form.h"
#include "frontdeskprobe.h"
#include "permissionchecks.h"
#include "services/memberdatabase.h"
#include "settingsfixture.h"
#include "shippeddb.h"
#include "ui_backofficewindow.h"
#include "ui_backuppage.h"
#include "uidriver.h"

#include <QDir>
#include <QTest>

#include <optional>

namespace {

// The expected texts use \r\n as the line break inside a box's message.
const QString noPathQuestion = QStringLiteral("您确定不配置备份路径吗？\r\n不配置备份路径将无法备份数据");
const QString restoreQuestion =
    QStringLiteral("您确定恢复数据吗？\r\n注意： 所恢复的数据必须为本程序备份的数据！");
const QString importFailed = QStringLiteral("导入失败！磁盘不可写或数据库不可读！");

// A file that cannot be opened reads as empty bytes, so a missing file compares equal to an empty
// one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Card numbers of the members in a database file.
QStringList cardsIn(const QString& file, const QString& key) {
    // Opens the file with the given key; when that fails, the list stays empty. Cards come sorted
    // as text, for example "1001" before "X-2002", so lists compare regardless of the order
    // members were added.
    QStringList cards;
    if (auto db = SqlConnection::open(file, key))
        db->forEach(QStringLiteral("select 卡号 from huiyuanxinxi order by 卡号"), {},
                    [&](const SqlConnection::Row& r) { cards << r.text(0); });
    return cards;
}

} // namespace

// Each test sets up its own SettingsFixture. Message boxes are answered through f.boxes, file
// dialogs through f.dialogs, and f.exit records whether the program was made to end.
class TestSettingsBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Settings are stored for the path, the exit option and the mail user, but at creation only
    // the restore path box shows its value. The backup path box, the exit option and the mail user
    // start empty.
    void onlyTheRestorePathIsShownAtCreation() {
        SettingsFixture f;
        QVERIFY(f.ok);
        writeSetting(Settings::BackupPath, QStringLiteral("/x/hybf.dak"));
        writeSetting(Settings::BackupAtExit, QStringLiteral("退出时备份"));
        writeSetting(Settings::MailUser, QStringLiteral("shop"));
        f.open();
        QCOMPARE(f.backup()->编辑框恢复数据路径->text(), QStringLiteral("/x/hybf.dak"));
        QVERIFY(f.backup()->编辑框备份路径->text().isEmpty());
        QVERIFY(!f.backup()->选择框退出时自动备份->isChecked());
        QVERIFY(f.backup()->编辑框邮箱用户名->text().isEmpty());
        QCOMPARE(f.backup()->编辑框邮箱用户密码->echoMode(), QLineEdit::Password);
        // The mail hint names the mail domains of both configured mail accounts.
        QVERIFY(f.backup()->标签邮箱提示->text().contains(f.dir.config().mailA.mailDomain));
        QVERIFY(f.backup()->标签邮箱提示->text().contains(f.dir.config().mailB.mailDomain));
    }

    // ".dak" is appended only to a name with no extension; a name with another extension is kept
    // as given.
    void choosingThePath_data() {
        QTest::addColumn<QString>("given"); // by the dialog; empty: cancelled
        QTest::addColumn<QString>("stored");
        QTest::newRow("dak file") << "/tmp/备份/hybf.dak"
                                  << "/tmp/备份/hybf.dak";
        QTest::newRow("no extension") << "/tmp/shop"
                                      << "/tmp/shop.dak";
        QTest::newRow("other extension") << "/tmp/shop.bak"
                                         << "/tmp/shop.bak";
    }
    void choosingThePath() {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        SettingsFixture f;
        QVERIFY(f.ok);
        f.open();
        f.dialogs.nextPath = given;
        f.backup()->按钮备份路径打开->click();
        // The dialog proposes the name "hybf" with the filter "*.dak|*.dak".
        QCOMPARE(f.dialogs.lastProposed, QStringLiteral("hybf"));
        QCOMPARE(f.dialogs.lastFilter, QStringLiteral("*.dak|*.dak"));
        // On success, the stored setting and both path boxes hold the same path.
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("备份路径设置成功！请在前台备份数据！")});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("功能设置"));
        QCOMPARE(readSetting(Settings::BackupPath), stored);
        QCOMPARE(f.backup()->编辑框备份路径->text(), stored);
        QCOMPARE(f.backup()->编辑框恢复数据路径->text(), stored);
    }

    // A path that cannot be stored is no success: the warning, and the
    // restore box keeps what it had.
    void aPathThatCannotBeStored() {
        SettingsFixture f;
        QVERIFY(f.ok);
        // A directory made where the file pz/bf.ini would go makes that file impossible to write,
        // so storing the path fails.
        QVERIFY(QDir().mkpath(f.dir.file(QStringLiteral("pz/bf.ini"))));
        f.open();
        f.dialogs.nextPath = QStringLiteral("/tmp/shop.dak");
        f.backup()->按钮备份路径打开->click();
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("设置保存失败！请检查程序目录是否可写")});
        QCOMPARE(f.boxes.boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("功能设置"));
        // The restore box was empty at opening and stays so.
        QVERIFY(f.backup()->编辑框恢复数据路径->text().isEmpty());
    }

    // With nextPath left empty, the dialog is cancelled, which asks whether to go on without a
    // path. OK stores an empty path and Cancel keeps the old one. Both boxes are emptied either
    // way, and the setting still exists.
    void cancellingTheDialog_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("OK stores no path") << int(MsgButton::Ok) << true;
        QTest::newRow("Cancel keeps the path") << int(MsgButton::Cancel) << false;
    }
    void cancellingTheDialog() {
        QFETCH(int, answer);
        QFETCH(bool, emptied);
        SettingsFixture f;
        QVERIFY(f.ok);
        writeSetting(Settings::BackupPath, QStringLiteral("/x/old.dak"));
        f.open();
        f.boxes.answer(MsgButton(answer));
        f.backup()->按钮备份路径打开->click();
        QCOMPARE(f.boxes.texts(), QStringList{noPathQuestion});
        QCOMPARE(f.boxes.boxes().first().icon, MsgIcon::Warning);
        QVERIFY(f.backup()->编辑框备份路径->text().isEmpty());
        QVERIFY(f.backup()->编辑框恢复数据路径->text().isEmpty());
        QVERIFY(settingExists(Settings::BackupPath));
        QCOMPARE(readSetting(Settings::BackupPath), emptied ? QString() : QStringLiteral("/x/old.dak"));
    }

    // The database, also when reached through "..", and the program's own ini files are refused as
    // backup targets. The path is therefore compared after resolving "..", and against more than
    // the database alone.
    void programFilesAreNoBackupPath_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("the database") << "dasj/fjsj.mdb";
        QTest::newRow("through ..") << "dasj/../dasj/fjsj.mdb";
        QTest::newRow("installation.ini") << "installation.ini";
        QTest::newRow("a settings file") << "pz/yx.ini";
        QTest::newRow("jf.ini") << "jf.ini";
    }
    void programFilesAreNoBackupPath() {
        QFETCH(QString, relative);
        SettingsFixture f;
        QVERIFY(f.ok);
        f.open();
        f.dialogs.nextPath = f.dir.file(relative);
        f.backup()->按钮备份路径打开->click();
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("备份路径不可与数据库文件相同，请重新选择！")});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("功能设置"));
        // A refused path writes no setting at all.
        QVERIFY(!settingExists(Settings::BackupPath));
        QVERIFY(f.backup()->编辑框备份路径->text().isEmpty());
    }

    // In stored, "-" means the setting does not exist; the mail settings start as "old", so "old"
    // shows they were not touched. A checked backup needs a path in the backup box, which is empty
    // at opening. An unchecked mail option empties all three account settings. A checked one
    // requires user, password and recipient, checked in that order.
    void savingTheExitOptions_data() {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("account"); // user, password, recipient
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("stored"); // BackupAtExit, MailUploadAtExit, user, password, recipient
        const QStringList full{"shop", "p@ss", "boss@mail-b.test"};
        const QStringList none{"", "", ""};
        const QStringList untouched{"-", "-", "old", "old", "old"};
        QTest::newRow("both off") << false << false << "" << full
                                  << QStringList{"已取消退出时自动保存数据", "已取消退出时自动上传文件到邮箱"}
                                  << QStringList{"退出时不备份", "退出时不上传数据", "", "", ""};
        // With the path missing, nothing is saved, not even the mail choice.
        QTest::newRow("backup, no path chosen in this visit")
            << true << false << "" << none << QStringList{"请选择备份路径！"} << untouched;
        QTest::newRow("backup only") << true << false << "/x/hybf.dak" << none
                                     << QStringList{"已保存退出时自动备份数据",
                                                    "已取消退出时自动上传文件到邮箱"}
                                     << QStringList{"退出时备份", "退出时不上传数据", "", "", ""};
        QTest::newRow("mail only") << false << true << "" << full
                                   << QStringList{"已取消退出时自动保存数据", "已保存用户邮箱配置！"}
                                   << QStringList{"退出时不备份", "退出时上传数据", "shop", "p@ss",
                                                  "boss@mail-b.test"};
        QTest::newRow("both") << true << true << "/x/hybf.dak" << full
                              << QStringList{"已保存退出时自动备份数据", "已保存用户邮箱配置！"}
                              << QStringList{"退出时备份", "退出时上传数据", "shop", "p@ss",
                                             "boss@mail-b.test"};
        QTest::newRow("mail without user") << false << true << "" << QStringList{"", "p", "r"}
                                           << QStringList{"用户邮箱不可为空！"} << untouched;
        QTest::newRow("mail without password") << false << true << "" << QStringList{"u", "", "r"}
                                               << QStringList{"用户邮箱密码不能为空！"} << untouched;
        QTest::newRow("mail without recipient") << false << true << "" << QStringList{"u", "p", ""}
                                                << QStringList{"收件邮箱地址不能为空"} << untouched;
        // The backup's part is saved before the mail boxes are checked.
        QTest::newRow("backup, then mail without user")
            << true << true << "/x/hybf.dak" << QStringList{"", "p", "r"}
            << QStringList{"已保存退出时自动备份数据", "用户邮箱不可为空！"}
            << QStringList{"退出时备份", "-", "old", "old", "old"};
    }
    void savingTheExitOptions() {
        QFETCH(bool, backup);
        QFETCH(bool, mail);
        QFETCH(QString, path);
        QFETCH(QStringList, account);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, stored);
        SettingsFixture f;
        QVERIFY(f.ok);
        // Seeds the three mail settings, so untouched values can be told from emptied ones.
        for (const Setting& s : {Settings::MailUser, Settings::MailPassword, Settings::MailRecipient})
            writeSetting(s, QStringLiteral("old"));
        f.open();
        f.backup()->编辑框备份路径->setText(path);
        f.backup()->选择框退出时自动备份->setChecked(backup);
        f.backup()->选择框退出时自动发送文件->setChecked(mail);
        f.backup()->编辑框邮箱用户名->setText(account[0]);
        f.backup()->编辑框邮箱用户密码->setText(account[1]);
        f.backup()->编辑框收件邮箱地址->setText(account[2]);
        f.backup()->按钮数据库备份保存->click();
        QCOMPARE(f.boxes.texts(), texts);
        // Tells a missing setting ("-") from an empty one.
        const auto value = [](const Setting& s) {
            return settingExists(s) ? readSetting(s) : QStringLiteral("-");
        };
        QCOMPARE(QStringList({value(Settings::BackupAtExit), value(Settings::MailUploadAtExit),
                              value(Settings::MailUser), value(Settings::MailPassword),
                              value(Settings::MailRecipient)}),
                 stored);
    }

    void restoreReplacesTheDatabaseAndEnds() {
        SettingsFixture f;
        QVERIFY(f.ok);
        // The backup holds member 1001 only. X-2002 is added afterwards, so the database holds
        // both before the restore.
        QVERIFY(f.addMember(officeMember(QStringLiteral("1001"))));
        const QString backup = f.dir.file(QStringLiteral("hybf.dak"));
        QCOMPARE(copyDatabaseFile(f.dir.databaseFile(), backup), CopyOutcome::Copied);
        QVERIFY(f.addMember(officeMember(QStringLiteral("X-2002"))));
        const QString key = f.dir.config().databasePassword;
        const QString journal = f.dir.databaseFile() + QStringLiteral("-journal");
        writeSetting(Settings::BackupPath, backup);
        // The back office is open during the restore. Afterwards the desk must be disconnected
        // with its handle closed.
        f.openBackOffice();
        f.open();
        QCOMPARE(f.backup()->编辑框恢复数据路径->text(), backup);
        // A journal left by an earlier crash must not be played into the new file.
        f.boxes.onShow = [&](const MessageRequest& r) {
            if (r.text == restoreQuestion)
                QVERIFY(QFile(journal).open(QIODevice::WriteOnly));
        };
        // The folder is synced once the restored copy has the database's
        // name and once the journal is gone, before the success is told.
        QList<qsizetype> boxesAtSync;
        {
            const QByteArray restored = bytesOf(backup);
            // The callback returns false, letting each sync succeed. It only records how many
            // boxes had been shown when a folder sync ran while the database's name held the
            // restored bytes.
            const FailingSync none([&](int fd) {
                if (isFolderSync(fd) && bytesOf(f.dir.databaseFile()) == restored)
                    boxesAtSync << f.boxes.texts().size();
                return false;
            });
            f.backup()->按钮恢复数据->click();
        }
        // Two such syncs ran, each with only the question shown, so both came before the success
        // message.
        QCOMPARE(boxesAtSync, QList<qsizetype>({1, 1}));
        f.boxes.onShow = nullptr;
        QCOMPARE(f.boxes.texts(), QStringList({restoreQuestion, "数据导入成功！请重新启动本软件！"}));
        QCOMPARE(f.boxes.boxes().first().icon, MsgIcon::Warning);
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("功能设置"));
        QVERIFY(f.exit.exited);
        QVERIFY(!FrontDeskProbe::connected(*f.desk));
        QVERIFY(!FrontDeskProbe::handleOpen(*f.desk));
        // The database now has the backup's bytes, and the journal written during the question is
        // gone. The previous database, with both members, is kept beside it as fjsj.mdb.bak.
        QVERIFY(bytesOf(f.dir.databaseFile()) == bytesOf(backup));
        QVERIFY(!QFile::exists(journal));
        QCOMPARE(cardsIn(f.dir.databaseFile() + QStringLiteral(".bak"), key),
                 QStringList({"1001", "X-2002"}));
        QCOMPARE(QDir(f.dir.file(QStringLiteral("dasj"))).entryList(QDir::Files),
                 QStringList({"fjsj.mdb", "fjsj.mdb.bak"}));
        // The next start finds the backup's members.
        QVERIFY(f.desk->openDatabaseObjects());
        QCOMPARE(cardsIn(f.dir.databaseFile(), key), QStringList{"1001"});
    }

    // A kept file of an earlier restore is replaced by the current database,
    // unless it is write-protected; the kept file never shares the restored
    // database's bytes.
    void restoreOverAnEarlierKeptFile_data() {
        QTest::addColumn<bool>("writeProtected");
        QTest::newRow("earlier kept file") << false;
        QTest::newRow("write-protected kept file") << true;
    }
    void restoreOverAnEarlierKeptFile() {
        QFETCH(bool, writeProtected);
        SettingsFixture f;
        QVERIFY(f.ok);
        const QString key = f.dir.config().databasePassword;
        const QString kept = f.dir.databaseFile() + QStringLiteral(".bak");
        QVERIFY(f.addMember(officeMember(QStringLiteral("1001"))));
        const QString backup = f.dir.file(QStringLiteral("hybf.dak"));
        QCOMPARE(copyDatabaseFile(f.dir.databaseFile(), backup), CopyOutcome::Copied);
        // An earlier kept file is made holding member 1001 only. Then 2002 is added, so the
        // current database differs from both the backup and the kept file.
        QCOMPARE(copyDatabaseFile(f.dir.databaseFile(), kept), CopyOutcome::Copied);
        QVERIFY(f.addMember(officeMember(QStringLiteral("2002"))));
        const QByteArray before = bytesOf(f.dir.databaseFile());
        const QByteArray keptBefore = bytesOf(kept);
        FilePermissionsApplied applied;
        QVERIFY(applied.isValid());
        if (writeProtected)
            QVERIFY(QFile::setPermissions(kept, QFileDevice::ReadOwner));
        f.open();
        f.backup()->编辑框恢复数据路径->setText(backup);
        f.backup()->按钮恢复数据->click();
        // Write permission comes back before any check, since a failed QCOMPARE returns from the
        // test at once.
        QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (writeProtected) {
            // With the kept file write-protected, the restore stops. The failure message shows and
            // the program does not exit. The database, the kept file and the folder's file list
            // stay unchanged.
            QCOMPARE(f.boxes.texts(), QStringList({restoreQuestion, importFailed}));
            QVERIFY(!f.exit.exited);
            QVERIFY(bytesOf(f.dir.databaseFile()) == before);
            QVERIFY(bytesOf(kept) == keptBefore);
            QCOMPARE(QDir(f.dir.file(QStringLiteral("dasj"))).entryList(QDir::Files),
                     QStringList({"fjsj.mdb", "fjsj.mdb.bak"}));
            return;
        }
        QCOMPARE(f.boxes.texts(), QStringList({restoreQuestion, "数据导入成功！请重新启动本软件！"}));
        // The kept file now holds the database as it was before the restore, with 1001 and 2002.
        // The restored database starts from the backup's 1001 and then takes 3003.
        QVERIFY(bytesOf(kept) == before);
        QVERIFY(f.desk->openDatabaseObjects());
        QVERIFY(f.addMember(officeMember(QStringLiteral("3003"))));
        QCOMPARE(cardsIn(f.dir.databaseFile(), key), QStringList({"1001", "3003"}));
        QCOMPARE(cardsIn(kept, key), QStringList({"1001", "2002"}));
    }

    // Each kind makes a file that must not be restored. The kinds are plain text, a database under
    // another key, no file, an empty file, a copy missing a table, and a copy whose index
    // definition no longer matches its table.
    void restoreOfWhatIsNoBackup_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("another key's database") << "other key";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("database without a table") << "partial";
        QTest::newRow("index out of step with its table") << "index";
    }
    void restoreOfWhatIsNoBackup() {
        QFETCH(QString, kind);
        SettingsFixture f;
        QVERIFY(f.ok);
        QVERIFY(f.addMember(officeMember(QStringLiteral("1001"))));
        const QString file = f.dir.file(QStringLiteral("restore.dak"));
        if (kind == QStringLiteral("text")) {
            QFile t(file);
            QVERIFY(t.open(QIODevice::WriteOnly));
            // Writes 400 copies of a 15-byte line, 6000 bytes of text in all.
            t.write(QByteArray("not a database\n").repeated(400));
        } else if (kind == QStringLiteral("other key")) {
            QVERIFY(
                createShippedDatabase(file, QStringLiteral(MC_SCHEMA_FILE), QStringLiteral("another key")));
        } else if (kind == QStringLiteral("empty")) {
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        } else if (kind == QStringLiteral("partial")) {
            QCOMPARE(copyDatabaseFile(f.dir.databaseFile(), file), CopyOutcome::Copied);
            auto db = SqlConnection::open(file, f.dir.config().databasePassword);
            // Dropping tuihuojilu leaves a file that opens with the right key but lacks a table.
            QVERIFY(db && db->execute(QStringLiteral("drop table tuihuojilu")));
        } else if (kind == QStringLiteral("index")) {
            // The card-number index keeps its entries but names another
            // column: the quick check passes, lookups by card miss the member.
            QCOMPARE(copyDatabaseFile(f.dir.databaseFile(), file), CopyOutcome::Copied);
            const QString key = f.dir.config().databasePassword;
            {
                // This connection closes at the end of the block, so the one opened after it reads
                // the rewritten definition.
                auto db = SqlConnection::open(file, key);
                // writable_schema lets the UPDATE change the stored index definition directly.
                // changes() returning 1 confirms that one row of sqlite_master was rewritten.
                QVERIFY(db && db->execute(QStringLiteral("PRAGMA writable_schema = ON")));
                QVERIFY(db->execute(QStringLiteral("update sqlite_master set sql = "
                                                   "'CREATE INDEX huiyuanxinxi_卡号 ON huiyuanxinxi (姓名)' "
                                                   "where name = 'huiyuanxinxi_卡号'")));
                QCOMPARE(db->changes(), 1);
            }
            auto db = SqlConnection::open(file, key);
            QVERIFY(db);
            // quick_check passes but integrity_check does not, so refusing this file takes more
            // than quick_check.
            QCOMPARE(db->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
            QVERIFY(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString() != QStringLiteral("ok"));
        }
        const QByteArray before = bytesOf(f.dir.databaseFile());
        f.openBackOffice();
        f.open();
        f.backup()->编辑框恢复数据路径->setText(file);
        f.backup()->按钮恢复数据->click();
        // Every kind gives the same failure message under the page's title. The program does not
        // exit, the database keeps its bytes, and no fjsj.mdb.bak is left in dasj.
        QCOMPARE(f.boxes.texts(), QStringList({restoreQuestion, importFailed}));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("功能设置"));
        QVERIFY(!f.exit.exited);
        QVERIFY(bytesOf(f.dir.databaseFile()) == before);
        QCOMPARE(QDir(f.dir.file(QStringLiteral("dasj"))).entryList(QDir::Files), QStringList{"fjsj.mdb"});
        // The front desk keeps its connection and handle after a refused restore.
        QVERIFY(FrontDeskProbe::connected(*f.desk));
        QVERIFY(FrontDeskProbe::handleOpen(*f.desk));
        // The back office goes on with the data it had.
        f.window.reset();
        // A back office opened again after the refusal still lists the one member, with card 1001
        // in column 2.
        const GridControl& grid = *form(f.openBackOffice())->高级表格会员数据;
        QCOMPARE(grid.rowCount(), 3); // header, the member, totals
        QCOMPARE(grid.cellText(1, 2), QStringLiteral("1001"));
    }

    // The database still open elsewhere, a folder that takes no copy, or a
    // disk whose sync fails: the current database stays as it was.
    void restoreThatCannotReplaceTheFile_data() {
        // A database held open gives its own message; the other three faults give the general
        // failure message.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("held open") << "held open"
                                   << "关闭数据库失败！请尝试手动复制数据库到相应目录";
        QTest::newRow("read-only folder") << "read-only folder"
                                          << "导入失败！磁盘不可写或数据库不可读！";
        QTest::newRow("failing sync") << "failing sync"
                                      << "导入失败！磁盘不可写或数据库不可读！";
        QTest::newRow("failing sync after the rename") << "failing sync after the rename"
                                                       << "导入失败！磁盘不可写或数据库不可读！";
    }
    void restoreThatCannotReplaceTheFile() {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        const bool heldOpen = fault == QStringLiteral("held open");
        SettingsFixture f;
        QVERIFY(f.ok);
        const QString backup = f.dir.file(QStringLiteral("hybf.dak"));
        QCOMPARE(copyDatabaseFile(f.dir.databaseFile(), backup), CopyOutcome::Copied);
        QVERIFY(f.addMember(officeMember(QStringLiteral("1001"))));
        const QByteArray before = bytesOf(f.dir.databaseFile());
        std::shared_ptr<SqlConnection> other;
        // other lives to the end of the test, so the database stays open on a second connection
        // throughout the restore.
        if (heldOpen)
            QVERIFY(openMemberDatabase(other));
        const QString dasj = f.dir.file(QStringLiteral("dasj"));
        FilePermissionsApplied applied;
        QVERIFY(applied.isValid());
        if (fault == QStringLiteral("read-only folder"))
            QFile::setPermissions(dasj, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        f.open();
        f.backup()->编辑框恢复数据路径->setText(backup);
        {
            std::optional<FailingSync> failing;
            // The "failing sync" row emplaces FailingSync with no callback. The last row passes
            // one that fails only the folder sync made once the database's name holds the restored
            // bytes.
            if (fault == QStringLiteral("failing sync"))
                failing.emplace();
            // The folder's only, once the database's name holds the restored copy.
            const QByteArray restored = bytesOf(backup);
            if (fault == QStringLiteral("failing sync after the rename"))
                failing.emplace(
                    [&](int fd) { return isFolderSync(fd) && bytesOf(f.dir.databaseFile()) == restored; });
            f.backup()->按钮恢复数据->click();
            // A count above zero shows the sync was reached, so the row tests that fault and not
            // some earlier refusal.
            if (failing)
                QVERIFY(failing->calls > 0);
        }
        // Write permission on dasj returns before any check, since a failed QCOMPARE returns at
        // once.
        QFile::setPermissions(dasj, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(f.boxes.texts(), QStringList({restoreQuestion, text}));
        QVERIFY(!f.exit.exited);
        // In every case the database keeps its bytes, and dasj holds no file but fjsj.mdb.
        QVERIFY(bytesOf(f.dir.databaseFile()) == before);
        QCOMPARE(QDir(dasj).entryList(QDir::Files), QStringList{"fjsj.mdb"});
    }

    // Checking and copying the file run under the busy cursor; it is gone
    // when the outcome shows.
    void theRestoreRunsUnderTheBusyCursor_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("restored") << "backup"
                                  << "数据导入成功！请重新启动本软件！";
        QTest::newRow("no database") << "text" << importFailed;
        QTest::newRow("held open") << "held open"
                                   << "关闭数据库失败！请尝试手动复制数据库到相应目录";
    }
    void theRestoreRunsUnderTheBusyCursor() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        bool busyDuring = false;
        QList<bool> overriddenAtBox;
        SettingsFixture f;
        QVERIFY(f.ok);
        const QString file = f.dir.file(QStringLiteral("hybf.dak"));
        if (kind == QStringLiteral("text"))
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        else
            QCOMPARE(copyDatabaseFile(f.dir.databaseFile(), file), CopyOutcome::Copied);
        std::shared_ptr<SqlConnection> other;
        if (kind == QStringLiteral("held open"))
            QVERIFY(openMemberDatabase(other));
        f.open();
        f.backup()->编辑框恢复数据路径->setText(file);
        f.boxes.onShow = [&](const MessageRequest& r) {
            // Records, for each box, whether an override cursor is set while the box shows.
            overriddenAtBox << (QApplication::overrideCursor() != nullptr);
            // Runs once the answer is in, while the restore works.
            if (r.text == restoreQuestion)
                QTimer::singleShot(0, f.window.get(), [&] { busyDuring = busyCursorShown(); });
        };
        f.backup()->按钮恢复数据->click();
        f.boxes.onShow = nullptr;
        QCOMPARE(f.boxes.texts(), QStringList({restoreQuestion, text}));
        QVERIFY(busyDuring);
        // The cursor is not overridden while either box shows, and none is left afterwards.
        QCOMPARE(overriddenAtBox, QList<bool>({false, false}));
        QVERIFY(!QApplication::overrideCursor());
    }

    void restoreRefusals_data() {
        QTest::addColumn<QString>("path"); // "db": the database itself
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("no path") << "" << int(MsgButton::Ok)
                                 << QStringList{"请先设置备份路径，不设置无法恢复！"};
        QTest::newRow("the database itself")
            << "db" << int(MsgButton::Ok) << QStringList{"备份路径不可与数据库文件相同，请重新选择！"};
        // After Cancel, only the question shows.
        QTest::newRow("cancelled") << "backup" << int(MsgButton::Cancel) << QStringList{restoreQuestion};
    }
    void restoreRefusals() {
        QFETCH(QString, path);
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        SettingsFixture f;
        QVERIFY(f.ok);
        const QString backup = f.dir.file(QStringLiteral("hybf.dak"));
        QCOMPARE(copyDatabaseFile(f.dir.databaseFile(), backup), CopyOutcome::Copied);
        QVERIFY(f.addMember(officeMember(QStringLiteral("1001"))));
        const QByteArray before = bytesOf(f.dir.databaseFile());
        f.open();
        // "db" and "backup" select the database file and the backup copy; any other value, here
        // the empty one, is typed as it stands.
        f.backup()->编辑框恢复数据路径->setText(path == QStringLiteral("db")       ? f.dir.databaseFile()
                                                : path == QStringLiteral("backup") ? backup
                                                                                   : path);
        f.boxes.answer(MsgButton(answer));
        f.backup()->按钮恢复数据->click();
        // A missing path and the database itself are refused without asking; Cancel stops after
        // the question. In every row the database keeps its bytes, the program does not exit, and
        // the desk stays connected.
        QCOMPARE(f.boxes.texts(), texts);
        QVERIFY(!f.exit.exited);
        QVERIFY(bytesOf(f.dir.databaseFile()) == before);
        QVERIFY(FrontDeskProbe::connected(*f.desk));
    }
};

QTEST_MAIN(TestSettingsBackup)
#include "tst_settingsbackup.moc"
