// The SMS page: the account, the channel and the notice switches as files.
#include "platform/gbk.h"
#include "settingsfixture.h"
#include "ui_smspage.h"

#include <QCryptographicHash>

namespace {

// The seven switch files and the five account files under pz/. The bf and yx files that
// writeAllFiles also creates belong to neither list.
const QStringList switchFiles{"jfs", "xfs", "cfs", "jd", "xd", "xc", "cc"};
const QStringList accountFiles{"yfs", "mfs", "pfs", "wfs", "gfs"};

} // namespace

class TestSettingsSms : public QObject {
    Q_OBJECT

    static bool pzExists(const SettingsFixture& f, const QString& name) {
        // The name is checked as pz/<name>.ini, relative to the fixture's program folder.
        return f.programFileExists(QStringLiteral("pz/") + name + QStringLiteral(".ini"));
    }
    static void writeAllFiles() {
        // Every pz file gets a dummy entry, so the checks afterwards show which of them the apply
        // deleted.
        for (const QString& name : switchFiles + accountFiles + QStringList{"bf", "yx"})
            writeSetting(QStringLiteral("pz/") + name + QStringLiteral(".ini"), "s", "k", "v");
    }

private Q_SLOTS:
    // Three applies, each one fixing the previous refusal, show that the checks run in a fixed
    // order: the account, then the channel, then the tail. A password with an empty user already
    // passes the first check.
    void refusalsInOrder() {
        SettingsFixture f;
        f.open();
        Ui::SmsSettingsPage* ui = f.sms();
        QCOMPARE(ui->编辑框短信密码->echoMode(), QLineEdit::Password);
        QVERIFY(!ui->编辑框短信密码md5->isVisible());
        ui->选择框次数卡充值时->setChecked(true);
        // A ticked switch on its own is refused because of the missing account.
        f.click(ui->按钮应用短信设置);
        ui->编辑框短信密码->setText("p"); // a password alone passes
        f.click(ui->按钮应用短信设置);
        ui->单选框设置普通通道->setChecked(true);
        f.click(ui->按钮应用短信设置);
        QCOMPARE(f.boxes.texts(), QStringList({"请设置用户名及密码", "请选择发送通道",
                                               "请输入短信尾\r\n如：欢迎您再次光临xxxx店等"}));
        for (const MessageRequest& box : f.boxes.boxes()) {
            QCOMPARE(box.title, QStringLiteral("功能设置"));
            QCOMPARE(box.icon, MsgIcon::Information);
        }
        // After three refusals pz/ still holds no entries.
        QVERIFY(QDir(f.dir.file("pz")).isEmpty());
    }

    // The channel chosen after the password: the digest is still of the
    // boxes as they are at "应用".
    void gatewayAStoresTheDigestOfTheBoxesAtApply() {
        SettingsFixture f;
        writeAllFiles();
        f.open();
        Ui::SmsSettingsPage* ui = f.sms();
        ui->编辑框短信密码->setText("p");
        // The channel is picked while the user box is still empty, and the user is typed only
        // afterwards.
        ui->单选框设置高速通道->setChecked(true);
        ui->编辑框短信用户名->setText("u");
        // A tail made only of spaces passes the tail check and is stored exactly as typed.
        ui->编辑框短信尾->setText("   ");
        ui->选择框积分卡消费时->setChecked(true);
        f.click(ui->按钮应用短信设置);
        QCOMPARE(f.boxes.texts(), QStringList{"已成功设置短信发送功能"});
        // This is the same constant as in digestBoxFollowsThePasswordOnTheFastChannelOnly, where
        // the boxes also end up holding u and p.
        QCOMPARE(readSetting(Settings::GatewayAPasswordDigest),
                 QStringLiteral("46C48BEC0D282018B9D167EEF7711B2C"));
        // gfs and jfs remain, while pfs and the other six switch files that writeAllFiles created
        // are deleted. The apply rebuilds the switch set from the ticks instead of adding to it.
        QVERIFY(pzExists(f, "gfs") && pzExists(f, "jfs"));
        QVERIFY(!pzExists(f, "pfs"));
        for (const QString& name : switchFiles.mid(1))
            QVERIFY2(!pzExists(f, name), qPrintable(name));
        QCOMPARE(readSetting(Settings::SmsUser), QStringLiteral("u"));
        QCOMPARE(readSetting(Settings::SmsTail), QStringLiteral("   "));
    }

    // The digest box only follows the password once the fast channel is selected. After that it
    // follows every edit, so px followed by p ends on the same digest as the apply test.
    void digestBoxFollowsThePasswordOnTheFastChannelOnly() {
        SettingsFixture f;
        f.open();
        Ui::SmsSettingsPage* ui = f.sms();
        ui->编辑框短信用户名->setText("u");
        ui->编辑框短信密码->setText("p");
        // With no channel chosen yet, the digest box stays empty.
        QVERIFY(ui->编辑框短信密码md5->text().isEmpty());
        ui->单选框设置高速通道->setChecked(true);
        ui->编辑框短信密码->setText("px");
        ui->编辑框短信密码->setText("p");
        QCOMPARE(ui->编辑框短信密码md5->text(), QStringLiteral("46C48BEC0D282018B9D167EEF7711B2C"));
    }

    // Empty user and password boxes keep the stored user and digest; only the tail is written
    // again.
    void emptyBoxesKeepTheStoredAccount() {
        SettingsFixture f;
        writeSetting(Settings::SmsUser, "old user");
        writeSetting(Settings::GatewayAPasswordDigest, "OLDDIGEST");
        f.open();
        Ui::SmsSettingsPage* ui = f.sms();
        ui->单选框设置高速通道->setChecked(true);
        ui->编辑框短信尾->setText("欢迎光临");
        f.click(ui->按钮应用短信设置);
        QCOMPARE(f.boxes.texts(), QStringList{"已成功设置短信发送功能"});
        QCOMPARE(readSetting(Settings::SmsUser), QStringLiteral("old user"));
        QCOMPARE(readSetting(Settings::GatewayAPasswordDigest), QStringLiteral("OLDDIGEST"));
        QCOMPARE(readSetting(Settings::SmsTail), QStringLiteral("欢迎光临"));
    }

    // The usual visit after the provider changed the password: only the new
    // password is typed, and the digest must go with the user that stays stored.
    void digestIsOfTheUserThatStaysStored_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("user"); // SmsUser afterwards, and the digest's user
        QTest::newRow("password only") << "shop01"
                                       << ""
                                       << "shop01";
        QTest::newRow("password only, Chinese user") << "鹭汀店"
                                                     << ""
                                                     << "鹭汀店";
        QTest::newRow("new user typed") << "shop01"
                                        << "shop02"
                                        << "shop02";
        // With no user stored and none typed, the digest covers the password alone.
        QTest::newRow("no user anywhere") << ""
                                          << ""
                                          << "";
    }
    void digestIsOfTheUserThatStaysStored() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, user);
        SettingsFixture f;
        // An empty stored user means no SmsUser setting is written at all.
        if (!stored.isEmpty())
            writeSetting(Settings::SmsUser, stored);
        writeSetting(Settings::GatewayAPasswordDigest, "OLDDIGEST");
        f.open();
        Ui::SmsSettingsPage* ui = f.sms();
        ui->单选框设置高速通道->setChecked(true);
        ui->编辑框短信用户名->setText(typed);
        ui->编辑框短信密码->setText("newpw");
        ui->编辑框短信尾->setText("欢迎光临");
        f.click(ui->按钮应用短信设置);
        QCOMPARE(f.boxes.texts(), QStringList{"已成功设置短信发送功能"});
        // The expected digest is MD5 over toGbk of the user followed by the password, written as
        // upper-case hex. The Chinese row checks that the user also goes through toGbk.
        const QByteArray md5 = QCryptographicHash::hash(toGbk(user + "newpw"), QCryptographicHash::Md5);
        QCOMPARE(readSetting(Settings::GatewayAPasswordDigest), QString::fromLatin1(md5.toHex().toUpper()));
        QCOMPARE(readSetting(Settings::SmsUser), user);
    }

    // Choosing the normal channel stores its password as typed and removes the UseGatewayA flag,
    // but leaves the gateway A digest as it was.
    void gatewayBKeepsItsPasswordAndDropsGatewayA() {
        SettingsFixture f;
        writeSetting(Settings::GatewayAPasswordDigest, "DIGEST");
        setFlag(Settings::UseGatewayA, true);
        f.open();
        Ui::SmsSettingsPage* ui = f.sms();
        ui->单选框设置普通通道->setChecked(true);
        ui->编辑框短信用户名->setText("shop");
        ui->编辑框短信密码->setText("secret");
        ui->编辑框短信尾->setText("欢迎光临");
        ui->选择框消费卡充值时->setChecked(true);
        f.click(ui->按钮应用短信设置);
        QVERIFY(settingExists(Settings::UseGatewayB));
        QCOMPARE(readSetting(Settings::GatewayBPassword), QStringLiteral("secret"));
        QVERIFY(!settingExists(Settings::UseGatewayA));
        QCOMPARE(readSetting(Settings::GatewayAPasswordDigest), QStringLiteral("DIGEST"));
        // xc is the switch file written for the ticked 选择框消费卡充值时.
        QVERIFY(pzExists(f, "xc"));
    }

    // With 全部不发送 ticked, the other ticks, the channel and the tail are ignored, and the apply
    // deletes all twelve listed files. A second apply, on files that are already gone, shows the
    // same notice.
    void sendingNothingDeletesTheAccountAndEverySwitch() {
        SettingsFixture f;
        writeAllFiles();
        f.open();
        Ui::SmsSettingsPage* ui = f.sms();
        ui->选择框全部不发送->setChecked(true);
        ui->选择框积分卡消费时->setChecked(true);
        ui->选择框次数卡充值时->setChecked(true);
        ui->单选框设置高速通道->setChecked(true);
        ui->编辑框短信尾->setText("tail");
        f.click(ui->按钮应用短信设置);
        f.click(ui->按钮应用短信设置);
        QCOMPARE(f.boxes.texts(), QStringList({"已取消短信发送功能", "已取消短信发送功能"}));
        for (const QString& name : switchFiles + accountFiles)
            QVERIFY2(!pzExists(f, name), qPrintable(name));
        // Files outside the two lists are not touched.
        QVERIFY(pzExists(f, "bf") && pzExists(f, "yx"));
    }
};

QTEST_MAIN(TestSettingsSms)
#include "tst_settingssms.moc"
