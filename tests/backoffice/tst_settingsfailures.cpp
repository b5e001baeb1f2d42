// Every save of the settings window with one of the files it writes turned
// into a folder: the warning instead of the success text, and nothing written
// after the write that failed. And every typed text a save stores in a
// settings file, with a character GBK cannot hold: refused, nothing written.
#include "backoffice/mail/mailuploadwindow.h"
#include "form.h"
#include "platform/gbk.h"
#include "settingsfixture.h"
#include "ui_backuppage.h"
#include "ui_functionpage.h"
#include "ui_mailuploadwindow.h"
#include "ui_smspage.h"

#include <QDirIterator>
#include <QMap>

#include <functional>

namespace {

const QString failed = QStringLiteral("设置保存失败！请检查程序目录是否可写");
const QString rateQuestion = QStringLiteral("确定不设置积分率吗？不配置将设定为默认积分");
// Stands for the autostart entry among the program's files.
const QString autostart = QStringLiteral("autostart");

// One write of a save: its file, and the text that follows it once written.
struct Step {
    QString file;
    QString text;
};

// The seven notice switches, in the order the SMS page writes them.
QList<Step> switchSteps() {
    QList<Step> steps;
    for (const char* name : {"jfs", "xfs", "cfs", "jd", "xd", "xc", "cc"})
        steps.append({QStringLiteral("pz/%1.ini").arg(QLatin1String(name)), QString()});
    return steps;
}

struct Save {
    QString name;
    QStringList questions; // answered with OK before any write
    QList<Step> steps;     // in the order the save writes
    std::function<void(const SettingsFixture&)> fill;
};

const QList<Save>& saves() {
    static const QList<Save> list{
        {"function options, start with the session",
         {},
         {{"jf.ini", ""}, {"dasj/ts.ini", "设置成功！"}, {autostart, ""}, {"qd.ini", "已设置自动运行"}},
         [](const SettingsFixture& f) {
             Ui::FunctionSettingsPage* ui = f.functions();
             ui->编辑框设置积分率->setText("3");
             ui->编辑框生日提醒天数->setText("7");
             ui->选择框随机启动->setChecked(true);
             ui->按钮功能项设置应用->click();
         }},
        {"function options, default rate, no start",
         {rateQuestion},
         {{"jf.ini", ""}, {"dasj/ts.ini", ""}, {autostart, ""}, {"qd.ini", "已取消自动运行"}},
         [](const SettingsFixture& f) {
             Ui::FunctionSettingsPage* ui = f.functions();
             ui->编辑框生日提醒天数->setText("7");
             ui->选择框随机启动->setChecked(false);
             ui->按钮功能项设置应用->click();
         }},
        {"SMS account",
         {},
         QList<Step>{{"pz/pfs.ini", ""}, {"pz/gfs.ini", ""}, {"pz/mfs.ini", ""}} + switchSteps() +
             QList<Step>{{"pz/yfs.ini", ""}, {"pz/wfs.ini", "已成功设置短信发送功能"}},
         [](const SettingsFixture& f) {
             Ui::SmsSettingsPage* ui = f.sms();
             ui->选择框积分卡消费时->setChecked(true);
             ui->单选框设置高速通道->setChecked(true);
             ui->编辑框短信用户名->setText("shop01");
             ui->编辑框短信密码->setText("pw");
             ui->编辑框短信尾->setText("欢迎光临");
             ui->按钮应用短信设置->click();
         }},
        {"SMS switched off",
         {},
         switchSteps() + QList<Step>{{"pz/yfs.ini", ""},
                                     {"pz/mfs.ini", ""},
                                     {"pz/pfs.ini", ""},
                                     {"pz/wfs.ini", ""},
                                     {"pz/gfs.ini", "已取消短信发送功能"}},
         [](const SettingsFixture& f) {
             Ui::SmsSettingsPage* ui = f.sms();
             ui->选择框全部不发送->setChecked(true);
             ui->按钮应用短信设置->click();
         }},
        {"exit backup and mail",
         {},
         {{"pz/sfb.ini", "已保存退出时自动备份数据"},
          {"pz/yx.ini", ""},
          {"pz/tc.ini", "已保存用户邮箱配置！"}},
         [](const SettingsFixture& f) {
             Ui::BackupSettingsPage* ui = f.backup();
             ui->编辑框备份路径->setText("/x/hybf.dak");
             ui->选择框退出时自动备份->setChecked(true);
             ui->选择框退出时自动发送文件->setChecked(true);
             ui->编辑框邮箱用户名->setText("shop");
             ui->编辑框邮箱用户密码->setText("p@ss");
             ui->编辑框收件邮箱地址->setText("boss@mail-b.test");
             ui->按钮数据库备份保存->click();
         }},
        {"exit options off",
         {},
         {{"pz/sfb.ini", "已取消退出时自动保存数据"},
          {"pz/yx.ini", ""},
          {"pz/tc.ini", "已取消退出时自动上传文件到邮箱"}},
         [](const SettingsFixture& f) {
             Ui::BackupSettingsPage* ui = f.backup();
             ui->选择框退出时自动备份->setChecked(false);
             ui->选择框退出时自动发送文件->setChecked(false);
             ui->按钮数据库备份保存->click();
         }},
    };
    return list;
}

// The row of a table of saves by its name.
template <class Row> const Row* named(const QList<Row>& table, const QString& name) {
    for (const Row& row : table)
        if (row.name == name)
            return &row;
    return nullptr;
}

QString pathOf(const SettingsFixture& f, const QString& file) {
    return file == autostart ? autostartEntryPath(f.productName) : f.dir.file(file);
}

// Every file the save writes already holds something, so that a write and a
// delete both show as a change; a folder takes the place of the one named.
bool layOutTargets(const SettingsFixture& f, const Save& save, const QString& folder) {
    for (const Step& step : save.steps) {
        const QString path = pathOf(f, step.file);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        if (step.file == folder) {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("[s]\r\nk=v\r\n") < 0)
            return false;
    }
    return true;
}

// Every file of the program directory (but the database) and of the
// autostart folder, with its bytes.
QMap<QString, QByteArray> filesNow(const SettingsFixture& f) {
    QMap<QString, QByteArray> files;
    for (const QString& root : {f.dir.path(), f.xdg.path()}) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.startsWith(f.dir.databaseFile()))
                continue;
            QFile file(path);
            files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
        }
    }
    return files;
}

QStringList changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after) {
    QStringList changed;
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()) || after.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()))
            changed << it.key();
    changed.sort();
    return changed;
}

// A typed text that a save stores in a settings file, and the save around it
// with every other box filled as it passes.
struct TextField {
    QString name;
    Setting setting;
    QString title;     // of the refusal: the boxes of the window
    QString savedText; // the last box of a save that went through; empty for none
    std::function<void(SettingsFixture&, const QString&)> save;
    QString storedSuffix = {}; // what the save adds to the text
};

const QString unsavable = QStringLiteral("输入内容含有无法保存的字符，请修改后再试！");

void saveSms(SettingsFixture& f, const QString& user, const QString& password, const QString& tail) {
    f.open();
    Ui::SmsSettingsPage* ui = f.sms();
    ui->选择框积分卡消费时->setChecked(true);
    ui->单选框设置普通通道->setChecked(true);
    ui->编辑框短信用户名->setText(user);
    ui->编辑框短信密码->setText(password);
    ui->编辑框短信尾->setText(tail);
    ui->按钮应用短信设置->click();
}

void saveOptions(SettingsFixture& f, const QString& rate, const QString& days) {
    f.open();
    Ui::FunctionSettingsPage* ui = f.functions();
    ui->编辑框设置积分率->setText(rate);
    ui->编辑框生日提醒天数->setText(days);
    ui->选择框随机启动->setChecked(false);
    ui->按钮功能项设置应用->click();
}

void saveMailAccount(SettingsFixture& f, const QString& user, const QString& password, const QString& to) {
    f.open();
    Ui::BackupSettingsPage* ui = f.backup();
    ui->选择框退出时自动备份->setChecked(false);
    ui->选择框退出时自动发送文件->setChecked(true);
    ui->编辑框邮箱用户名->setText(user);
    ui->编辑框邮箱用户密码->setText(password);
    ui->编辑框收件邮箱地址->setText(to);
    ui->按钮数据库备份保存->click();
}

void rememberInMailWindow(SettingsFixture& f, const QStringList& boxes) {
    MailUploadWindow window;
    form(window)->编辑框用户名->setText(boxes[0]);
    form(window)->编辑框用户密码->setText(boxes[1]);
    form(window)->编辑框收件邮箱地址->setText(boxes[2]);
    form(window)->编辑框附件路径->setText(boxes[3]);
    form(window)->选择框记住密码用户名->click();
    // Refused, the tick box does not claim the account was remembered.
    QCOMPARE(form(window)->选择框记住密码用户名->isChecked(), f.boxes.texts().isEmpty());
}

const QList<TextField>& textFields() {
    const QString sms = QStringLiteral("已成功设置短信发送功能");
    const QString options = QStringLiteral("已取消自动运行");
    const QString mail = QStringLiteral("已保存用户邮箱配置！");
    const QString settings = QStringLiteral("功能设置");
    const QString sendFile = QStringLiteral("发送文件");
    static const QList<TextField> list{
        {"SMS user", Settings::SmsUser, settings, sms,
         [](SettingsFixture& f, const QString& t) { saveSms(f, t, "pw", "欢迎光临"); }},
        {"SMS password", Settings::GatewayBPassword, settings, sms,
         [](SettingsFixture& f, const QString& t) { saveSms(f, "shop01", t, "欢迎光临"); }},
        {"SMS tail", Settings::SmsTail, settings, sms,
         [](SettingsFixture& f, const QString& t) { saveSms(f, "shop01", "pw", t); }},
        {"points rate", Settings::PointsRate, settings, options,
         [](SettingsFixture& f, const QString& t) { saveOptions(f, t, "7"); }},
        {"reminder days", Settings::BirthdayReminderDays, settings, options,
         [](SettingsFixture& f, const QString& t) { saveOptions(f, "3", t); }},
        {"mail user, settings", Settings::MailUser, settings, mail,
         [](SettingsFixture& f, const QString& t) { saveMailAccount(f, t, "p@ss", "boss@mail-b.test"); }},
        {"mail password, settings", Settings::MailPassword, settings, mail,
         [](SettingsFixture& f, const QString& t) { saveMailAccount(f, "shop", t, "boss@mail-b.test"); }},
        {"mail recipient, settings", Settings::MailRecipient, settings, mail,
         [](SettingsFixture& f, const QString& t) { saveMailAccount(f, "shop", "p@ss", t); }},
        {"backup path", Settings::BackupPath, settings, "备份路径设置成功！请在前台备份数据！",
         [](SettingsFixture& f, const QString& t) {
             f.open();
             f.dialogs.nextPath = t;
             f.backup()->按钮备份路径打开->click();
             // A path that was not stored is not left to pass for the chosen one.
             if (!f.boxes.texts().contains(QStringLiteral("备份路径设置成功！请在前台备份数据！")))
                 QVERIFY(f.backup()->编辑框备份路径->text().isEmpty());
         },
         ".dak"},
        {"mail user, mail window",
         Settings::MailUser,
         sendFile,
         {},
         [](SettingsFixture& f, const QString& t) {
             rememberInMailWindow(f, {t, "p@ss", "boss@mail-b.test", "/backups/hybf.dak"});
         }},
        {"mail password, mail window",
         Settings::MailPassword,
         sendFile,
         {},
         [](SettingsFixture& f, const QString& t) {
             rememberInMailWindow(f, {"shop", t, "boss@mail-b.test", "/backups/hybf.dak"});
         }},
        {"mail recipient, mail window",
         Settings::MailRecipient,
         sendFile,
         {},
         [](SettingsFixture& f, const QString& t) {
             rememberInMailWindow(f, {"shop", "p@ss", t, "/backups/hybf.dak"});
         }},
        {"file, mail window",
         Settings::BackupPath,
         sendFile,
         {},
         [](SettingsFixture& f, const QString& t) {
             rememberInMailWindow(f, {"shop", "p@ss", "boss@mail-b.test", t});
         }},
    };
    return list;
}

// Every setting the saves above write already holds a value of its own.
void writeEarlierValues() {
    for (const Setting& s : {Settings::SmsUser, Settings::GatewayBPassword, Settings::SmsTail,
                             Settings::PointsRate, Settings::BirthdayReminderDays, Settings::MailUser,
                             Settings::MailPassword, Settings::MailRecipient, Settings::BackupPath,
                             Settings::BackupAtExit, Settings::MailUploadAtExit, Settings::StartWithWindows})
        writeSetting(s, QStringLiteral("旧值"));
    for (const Setting& s : {Settings::UseGatewayA, Settings::NotifyCountCardRecharge})
        setFlag(s, true);
}

} // namespace

class TestSettingsFailures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One row for each file of each save, made into a folder.
    void aFailedWriteStopsTheSave_data() {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("written"); // files changed before the failure
        for (const Save& save : saves()) {
            QStringList texts = save.questions;
            QStringList written;
            for (const Step& step : save.steps) {
                if (!written.contains(step.file)) {
                    QTest::addRow("%s: %s", qPrintable(save.name), qPrintable(step.file))
                        << save.name << step.file << texts + QStringList{failed} << written;
                    written << step.file;
                }
                if (!step.text.isEmpty())
                    texts << step.text;
            }
        }
    }
    void aFailedWriteStopsTheSave() {
        QFETCH(QString, save);
        QFETCH(QString, folder);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, written);
        const Save* s = named(saves(), save);
        QVERIFY(s);
        SettingsFixture f;
        QVERIFY(f.ok);
        QVERIFY(layOutTargets(f, *s, folder));
        f.open();
        const QMap<QString, QByteArray> before = filesNow(f);
        s->fill(f);

        QCOMPARE(f.boxes.texts(), texts);
        QCOMPARE(f.boxes.boxes().last().icon, MsgIcon::Warning);
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("功能设置"));
        QStringList expected;
        for (const QString& file : written)
            expected << pathOf(f, file);
        expected.sort();
        QCOMPARE(changedFiles(before, filesNow(f)), expected);
        QVERIFY(QFileInfo(pathOf(f, folder)).isDir());
    }

    // The same saves with nothing in the way: each success text, every file
    // written, so the table above stands for what the saves really write.
    void theSavesWriteWhatTheTableSays_data() {
        QTest::addColumn<QString>("save");
        for (const Save& save : saves())
            QTest::newRow(qPrintable(save.name)) << save.name;
    }
    void theSavesWriteWhatTheTableSays() {
        QFETCH(QString, save);
        const Save* s = named(saves(), save);
        QVERIFY(s);
        SettingsFixture f;
        QVERIFY(f.ok);
        QVERIFY(layOutTargets(f, *s, QString()));
        QStringList texts = s->questions;
        QStringList expected;
        for (const Step& step : s->steps) {
            if (!expected.contains(pathOf(f, step.file)))
                expected << pathOf(f, step.file);
            if (!step.text.isEmpty())
                texts << step.text;
        }
        expected.sort();
        f.open();
        const QMap<QString, QByteArray> before = filesNow(f);
        s->fill(f);
        QCOMPARE(f.boxes.texts(), texts);
        QCOMPARE(changedFiles(before, filesNow(f)), expected);
    }

    // A typed text with a character GBK cannot hold is refused and nothing is
    // written; what GBK holds, the euro sign and a question mark included, is
    // stored as typed.
    void typedTextsMustFitGbk_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holds");
        for (const TextField& field : textFields()) {
            const QByteArray name = field.name.toUtf8();
            QTest::addRow("%s: emoji", name.constData()) << field.name << QStringLiteral("店铺😀") << false;
            QTest::addRow("%s: umlaut", name.constData()) << field.name << QStringLiteral("尾😀€ä") << false;
            QTest::addRow("%s: euro sign", name.constData())
                << field.name << QStringLiteral("店铺€?") << true;
        }
    }
    void typedTextsMustFitGbk() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, holds);
        const TextField* t = named(textFields(), field);
        QVERIFY(t);
        SettingsFixture f;
        QVERIFY(f.ok);
        writeEarlierValues();
        const QMap<QString, QByteArray> before = filesNow(f);
        t->save(f, text);
        if (!holds) {
            QCOMPARE(f.boxes.texts(), QStringList{unsavable});
            QCOMPARE(f.boxes.boxes().last().icon, MsgIcon::Warning);
            QCOMPARE(f.boxes.lastTitle(), t->title);
            QCOMPARE(changedFiles(before, filesNow(f)), QStringList());
            return;
        }
        QCOMPARE(f.boxes.lastText(), t->savedText);
        QVERIFY(!f.boxes.texts().contains(unsavable));
        QCOMPARE(readSetting(t->setting), text + t->storedSuffix);
        QFile file(f.dir.file(t->setting.file.toString()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(encodeSettingValue(toGbk(text + t->storedSuffix))));
    }
};

QTEST_MAIN(TestSettingsFailures)
#include "tst_settingsfailures.moc"
