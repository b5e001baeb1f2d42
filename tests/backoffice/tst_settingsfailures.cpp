// Every save of the settings window with one of the files it writes turned
// into a folder: the warning instead of the success text, and nothing written
// after the write that failed.
#include "settingsfixture.h"
#include "ui_backuppage.h"
#include "ui_functionpage.h"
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

const Save* saveNamed(const QString& name) {
    for (const Save& s : saves())
        if (s.name == name)
            return &s;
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
        const Save* s = saveNamed(save);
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
        const Save* s = saveNamed(save);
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
};

QTEST_MAIN(TestSettingsFailures)
#include "tst_settingsfailures.moc"
