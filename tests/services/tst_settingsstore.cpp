/*
 * Checks how settings are stored and read back. Each value is shifted byte by byte by the
 * scrambler shift from installation.ini, and only bytes an INI line cannot keep are
 * percent-escaped. Each value is then written into its own setting file under the temporary
 * program directory. Before each test, init makes a fresh directory with the pz and dasj folders
 * and calls useShift(77). useShift rewrites installation.ini and points the program directory at
 * it, so a test that changes the shift must call it before writing or reading. The tests cover the
 * stored bytes, round trips for every shift and byte, missing files and keys, on/off flags, failed
 * writes and file modes.
 */
#include "permissionchecks.h"
#include "platform/gbk.h"
#include "platform/profileini.h"
#include "services/installation.h"
#include "services/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {

// A missing or unreadable file yields an empty array, so a comparison against the expected file
// content fails instead of aborting.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// QVERIFY and QCOMPARE here return only from this helper; a failure is still recorded, but the
// calling test keeps running.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Masks with 07777 so only the permission bits are compared, dropping the file-type bits; -1 means
// stat failed, for example because the file is missing.
int modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// Space-separated hex, used only in failure messages for byte values that may not print.
QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' '));
}

// Texts the settings table holds, and texts that land on the bytes an INI line
// treats specially.
const QStringList& typicalTexts() {
    // Built once; the list includes the empty text, blanks alone and at both ends, quotes, '=',
    // ';', '[', '%', a tab and a stray escape-like %41, which are the characters a line parser
    // could misread.
    static const QStringList texts{
        QStringLiteral("退出时备份"),
        QStringLiteral("退出时不上传数据"),
        QStringLiteral("/home/店员/会员 备份/2010年/fjsj.dak"),
        QStringLiteral("是"),
        QStringLiteral("-575"),
        QStringLiteral("0.5"),
        QStringLiteral("shop@example.com"),
        QStringLiteral("【鹭汀】"),
        QString(),
        QStringLiteral(" "),
        QStringLiteral("  两端空白  "),
        QStringLiteral("\"引号\""),
        QStringLiteral("'a'"),
        QStringLiteral("a=b;[c]"),
        QStringLiteral("100%"),
        QStringLiteral("%41"),
        QStringLiteral("\t"),
    };
    return texts;
}

} // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT

private:
    // Replaced in init before each test; dropping the previous QTemporaryDir removes its files.
    std::unique_ptr<QTemporaryDir> m_dir;

    // The program directory holds installation.ini with this shift.
    void useShift(int shift) {
        // The compared installation() value proves the new shift was reread from the file and not
        // kept from the previous call.
        InstallationConfig config;
        config.scramblerShift = shift;
        QVERIFY(writeInstallationFile(m_dir->filePath(QStringLiteral("installation.ini")), config));
        setProgramDirectory(m_dir->path());
        QCOMPARE(installation().scramblerShift, shift);
    }

    QString path(const QString& relative) const { return m_dir->filePath(relative); }

private Q_SLOTS:
    // Runs before every test, so no test sees another's files or shift.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("pz")));
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("dasj")));
        useShift(77);
    }

    // The shift is added to each byte modulo 256: with shift 1, 0xff wraps to 0x00; with shift
    // 255, 'a' (0x61) becomes '`' (0x60) and 0x00 becomes 0xff.
    void scrambleText_data() {
        QTest::addColumn<int>("shift");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("scrambled");
        QTest::newRow("empty") << 77 << QByteArray() << QByteArray();
        QTest::newRow("shift 0") << 0 << QByteArray("ab") << QByteArray("ab");
        QTest::newRow("wraps up") << 1 << QByteArray("\x00\x7f\xff", 3) << QByteArray("\x01\x80\x00", 3);
        QTest::newRow("wraps down") << 255 << QByteArray("a\x00", 2) << QByteArray("`\xff");
        // Both bytes of a GBK character move on their own.
        QTest::newRow("GBK") << 1 << toGbk(QStringLiteral("是")) << QByteArray("\xCB\xC8");
    }

    void scrambleText() {
        QFETCH(int, shift);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, scrambled);
        useShift(shift);
        // The second argument picks the direction: 1 scrambles and 0 undoes it, so both directions
        // are checked against the same pair.
        QCOMPARE(::scrambleText(plain, 1), scrambled);
        QCOMPARE(::scrambleText(scrambled, 0), plain);
    }

    // Goes through the real setting files for all 256 shifts and every typical text; the failure
    // message names the shift so a single bad shift can be found.
    void typicalTextsRoundTripForEveryShift() {
        for (int shift = 0; shift < 256; ++shift) {
            useShift(shift);
            for (const QString& text : typicalTexts()) {
                writeSetting(Settings::BackupPath, text);
                const QString back = readSetting(Settings::BackupPath);
                if (back != text)
                    QFAIL(qPrintable(
                        QStringLiteral("shift %1: wrote \"%2\", read \"%3\"").arg(shift).arg(text, back)));
            }
        }
    }

    // Every byte value at the start, inside and at the end of a value, for
    // every shift, through the same line parsing the files get.
    void everyByteRoundTripsForEveryShift() {
        // Each value is put under key # of section & in a file that already holds #=old, followed
        // by a section [b] with k=1. This checks both that the old value is replaced and that the
        // neighbour survives.
        for (int shift = 0; shift < 256; ++shift) {
            useShift(shift);
            for (int b = 0; b < 256; ++b) {
                const char c = char(b);
                const QByteArray values[] = {
                    QByteArray(1, c),
                    QByteArray(2, c),
                    QByteArray(3, c),
                    QByteArray(1, c) + "x",
                    "x" + QByteArray(1, c),
                    "x" + QByteArray(1, c) + "y",
                    QByteArray(1, c) + "\xD6\xD0" + QByteArray(1, c),
                };
                for (const QByteArray& value : values) {
                    const QByteArray stored = encodeSettingValue(value);
                    const QByteArray file = setProfileValue(
                        QByteArrayLiteral("[&]\r\n#=old\r\n[b]\r\nk=1\r\n"), "&", "#", stored);
                    const QByteArray back = decodeSettingValue(profileValue(file, "&", "#"));
                    // Checking that [b] still reads k=1 shows that no stored value can break the
                    // line or start a new section.
                    if (back != value || profileValue(file, "b", "k") != "1")
                        QFAIL(qPrintable(QStringLiteral("shift %1: wrote %2, stored %3, read %4")
                                             .arg(shift)
                                             .arg(hex(value), hex(stored), hex(back))));
                }
            }
        }
    }

    // The files hold the scrambled bytes themselves; escapes appear only where
    // a line could not keep a byte.
    void storedForm_data() {
        // Escaping is decided on the scrambled byte. At shift 0 a lone blank is stored as %20, but
        // at shift 1 it becomes 0x21 '!' and needs no escape. An inner blank is kept as it is,
        // while %, a line break and quotes at the ends become %25, %0A and %22.
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("plain scrambled")
            << 7 << QStringLiteral("退出时备份")
            << QByteArray("[l]\r\nf=\xD4\xD2\xBA\xFD\xD1\xB8\xB8\xBF\xBE\xE4\r\n");
        QTest::newRow("blank, shift 0") << 0 << QStringLiteral(" ") << QByteArray("[l]\r\nf=%20\r\n");
        QTest::newRow("blank, shift 1") << 1 << QStringLiteral(" ") << QByteArray("[l]\r\nf=!\r\n");
        QTest::newRow("inner blank kept") << 0 << QStringLiteral("a b") << QByteArray("[l]\r\nf=a b\r\n");
        QTest::newRow("percent") << 0 << QStringLiteral("a%b") << QByteArray("[l]\r\nf=a%25b\r\n");
        QTest::newRow("line break") << 0 << QStringLiteral("a\nb") << QByteArray("[l]\r\nf=a%0Ab\r\n");
        QTest::newRow("quotes at the ends")
            << 0 << QStringLiteral("\"a\"") << QByteArray("[l]\r\nf=%22a%22\r\n");
        QTest::newRow("empty") << 0 << QString() << QByteArray("[l]\r\nf=\r\n");
    }

    // BackupAtExit lands in pz/sfb.ini under section l, key f, and the whole file is compared byte
    // for byte, line ends included.
    void storedForm() {
        QFETCH(int, shift);
        QFETCH(QString, text);
        QFETCH(QByteArray, file);
        useShift(shift);
        writeSetting(Settings::BackupAtExit, text);
        QCOMPARE(readBytes(path(QStringLiteral("pz/sfb.ini"))), file);
        QCOMPARE(readSetting(Settings::BackupAtExit), text);
    }

    // Only % followed by two hex digits, in either case, is decoded; any other % is kept
    // literally, so %4, %zz and a trailing % read back unchanged.
    void decodingIsLenientWithStrayPercent_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("plain");
        QTest::newRow("escape") << QByteArray("%41") << QByteArray("A");
        QTest::newRow("lower-case hex") << QByteArray("%0a") << QByteArray("\n");
        QTest::newRow("one digit") << QByteArray("%4") << QByteArray("%4");
        QTest::newRow("no digits") << QByteArray("%zz") << QByteArray("%zz");
        QTest::newRow("trailing %") << QByteArray("a%") << QByteArray("a%");
    }

    void decodingIsLenientWithStrayPercent() {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, plain);
        // Shift 0 makes the unscrambling a no-op, so only the escape handling is tested.
        useShift(0);
        QCOMPARE(decodeSettingValue(stored), plain);
    }

    // The file does not record its shift, so bytes written under shift 7 read back under shift 8
    // as some other non-empty text, with no error.
    void fileOfAnotherShiftReadsWrong() {
        // [l] f holds "退出时备份" scrambled with shift 7.
        writeBytes(path(QStringLiteral("pz/sfb.ini")),
                   "[l]\r\nf=\xD4\xD2\xBA\xFD\xD1\xB8\xB8\xBF\xBE\xE4\r\n");
        useShift(7);
        QCOMPARE(readSetting(Settings::BackupAtExit), QStringLiteral("退出时备份"));
        useShift(8);
        const QString other = readSetting(Settings::BackupAtExit);
        QVERIFY(!other.isEmpty());
        QVERIFY(other != QStringLiteral("退出时备份"));

        // Written under shift 8, then read under shift 9.
        writeSetting(Settings::PointsRate, QStringLiteral("0.5"));
        useShift(9);
        QVERIFY(readSetting(Settings::PointsRate) != QStringLiteral("0.5"));
    }

    // With no file, a read gives the empty text and the setting does not exist.
    void missingFileOrKeyReadsEmpty() {
        QCOMPARE(readSetting(Settings::BackupPath), QString());
        QVERIFY(!settingExists(Settings::BackupPath));
        writeBytes(path(QStringLiteral("pz/bf.ini")), "[&]\r\n#=\r\n");
        QCOMPARE(readSetting(Settings::BackupPath), QString()); // key with an empty value
        QVERIFY(settingExists(Settings::BackupPath));           // yet the file counts
        // A key absent from an existing file, or a section absent from it, also reads as empty;
        // this overload takes the file, section and key directly.
        QCOMPARE(readSetting(QStringLiteral("pz/bf.ini"), QStringLiteral("&"), QStringLiteral("$")),
                 QString());
        QCOMPARE(readSetting(QStringLiteral("pz/bf.ini"), QStringLiteral("x"), QStringLiteral("#")),
                 QString());
    }

    // A write whose folder is gone returns false and does not recreate the folder.
    void writeIntoMissingFolderFailsQuietly() {
        QVERIFY(QDir(path(QStringLiteral("pz"))).removeRecursively());
        QVERIFY(!writeSetting(Settings::BackupPath, QStringLiteral("/tmp/a.dak")));
        QVERIFY(!setFlag(Settings::UseGatewayA, true));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("pz"))));
        QVERIFY(!settingExists(Settings::BackupPath));
        QCOMPARE(readSetting(Settings::BackupPath), QString());
    }

    // A flag that is on reads back as a single blank, and turning it off deletes its whole file
    // rather than storing an empty value.
    void flagOnAndOff() {
        const Setting flags[] = {Settings::UseGatewayA, Settings::NotifyPointsCardExchange,
                                 Settings::NotifyCountCardRecharge};
        for (const Setting& flag : flags) {
            QVERIFY(!settingExists(flag));
            QVERIFY(setFlag(flag, true));
            QVERIFY(settingExists(flag));
            QCOMPARE(readSetting(flag), QStringLiteral(" "));
            QVERIFY(setFlag(flag, true));
            QCOMPARE(readSetting(flag), QStringLiteral(" "));
            QVERIFY(setFlag(flag, false));
            QVERIFY(!settingExists(flag));
            QVERIFY(!QFileInfo::exists(path(flag.file.toString())));
            QCOMPARE(readSetting(flag), QString());
            QVERIFY(setFlag(flag, false)); // already off: nothing happens, no failure
            QVERIFY(!settingExists(flag));
        }
    }

    // What the settings window's messages rest on: a write or delete that
    // did not happen says so, and leaves what was there.
    void writesThatCannotHappenFail_data() {
        // In one case a folder sits where the setting file should be; in the other, pz is made
        // read-only after the old values are written.
        QTest::addColumn<bool>("readOnlyFolder"); // else a folder of the file's name
        QTest::newRow("folder in the way") << false;
        QTest::newRow("read-only folder") << true;
    }
    void writesThatCannotHappenFail() {
        QFETCH(bool, readOnlyFolder);
        const QString pz = path(QStringLiteral("pz"));
        if (readOnlyFolder) {
            QVERIFY(writeSetting(Settings::BackupPath, QStringLiteral("/tmp/old.dak")));
            QVERIFY(setFlag(Settings::UseGatewayA, true));
        } else {
            // mid(3) drops the leading "pz/" so the blocking folder is made inside pz under the
            // setting file's own name.
            for (const Setting& s :
                 {Settings::BackupPath, Settings::UseGatewayA, Settings::NotifyPointsCardExchange})
                QVERIFY(QDir(pz).mkpath(s.file.toString().mid(3)));
        }
        const QStringList before = QDir(pz).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        FilePermissionsApplied applied;
        // The test goes on only where FilePermissionsApplied reports itself valid.
        QVERIFY(applied.isValid());
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(pz, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const bool written = writeSetting(Settings::BackupPath, QStringLiteral("/tmp/new.dak"));
        const bool flagOn = setFlag(Settings::NotifyPointsCardExchange, true);
        const bool flagOff = setFlag(Settings::UseGatewayA, false);
        const bool missingOff = setFlag(Settings::NotifyCountCardRecharge, false);
        // Write access is restored before the checks, because a failing QVERIFY returns at once
        // and would otherwise leave a folder the temporary directory cannot clear.
        QFile::setPermissions(pz, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!written);
        QVERIFY(!flagOn);
        QVERIFY(!flagOff);
        QVERIFY(missingOff); // nothing to delete is no failure
        // The failed delete leaves UseGatewayA on.
        QVERIFY(settingExists(Settings::UseGatewayA));
        // No temporary file left behind, and the old value stays.
        QCOMPARE(QDir(pz).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        if (readOnlyFolder)
            QCOMPARE(readSetting(Settings::BackupPath), QStringLiteral("/tmp/old.dak"));
    }

    // Turning UseGatewayB off also clears GatewayBPassword, which is read back as empty.
    void gatewayBFlagOffTakesThePassword() {
        setFlag(Settings::UseGatewayB, true);
        writeSetting(Settings::GatewayBPassword, QStringLiteral("密码 pw#1"));
        QCOMPARE(readSetting(Settings::UseGatewayB), QStringLiteral(" "));
        QCOMPARE(readSetting(Settings::GatewayBPassword), QStringLiteral("密码 pw#1"));
        setFlag(Settings::UseGatewayB, false);
        QCOMPARE(readSetting(Settings::GatewayBPassword), QString());
    }

    // The three mail settings share one file; rewriting one of them must leave the others
    // unchanged. The p%ss value also puts an escaped percent in the file.
    void settingsSharingAFileKeepEachOther() {
        writeSetting(Settings::MailUser, QStringLiteral("shop"));
        writeSetting(Settings::MailPassword, QStringLiteral("p%ss"));
        writeSetting(Settings::MailRecipient, QStringLiteral("boss@example.com"));
        writeSetting(Settings::MailUser, QStringLiteral("店铺"));
        QCOMPARE(readSetting(Settings::MailUser), QStringLiteral("店铺"));
        QCOMPARE(readSetting(Settings::MailPassword), QStringLiteral("p%ss"));
        QCOMPARE(readSetting(Settings::MailRecipient), QStringLiteral("boss@example.com"));

        writeSetting(Settings::MainWindowTop, QStringLiteral("-575"));
        writeSetting(Settings::MainWindowLeft, QStringLiteral("100"));
        // Names are stored as GBK, so the file reads back by those bytes.
        const QByteArray file = readBytes(path(QStringLiteral("dasj/ckwz.ini")));
        // Section 00, with the key given as GBK bytes, returns the stored -575 once decoded.
        QCOMPARE(decodeSettingValue(profileValue(file, "00", toGbk(QStringLiteral("顶边位置")))),
                 QByteArray("-575"));
        // The text-key overload finds the same GBK-stored key.
        QCOMPARE(
            readSetting(QStringLiteral("dasj/ckwz.ini"), QStringLiteral("00"), QStringLiteral("左边位置")),
            QStringLiteral("100"));
    }

    // Files under pz get mode 0600, both when they are first created and when they are rewritten.
    void filesUnderPzArePrivate() {
        writeSetting(Settings::BackupPath, QStringLiteral("/tmp/a.dak"));
        QCOMPARE(modeOf(path(QStringLiteral("pz/bf.ini"))), 0600);
        setFlag(Settings::NotifyStoredValueCardConsumption, true);
        QCOMPARE(modeOf(path(QStringLiteral("pz/xfs.ini"))), 0600);
        writeSetting(Settings::BackupPath, QStringLiteral("/tmp/b.dak"));
        QCOMPARE(modeOf(path(QStringLiteral("pz/bf.ini"))), 0600);

        // Elsewhere the process default applies.
        writeSetting(Settings::PointsRate, QStringLiteral("0.5"));
        writeSetting(Settings::BirthdayReminderDays, QStringLiteral("3"));
        // umask can only be read by setting it, so it is set to 0 and at once put back; with a
        // umask of 022 the expected mode is 0666 & ~022, which is 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        const int defaultMode = int(0666 & ~mask);
        QCOMPARE(modeOf(path(QStringLiteral("jf.ini"))), defaultMode);
        QCOMPARE(modeOf(path(QStringLiteral("dasj/ts.ini"))), defaultMode);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
