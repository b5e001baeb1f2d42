// The autostart entry a desktop session starts the program from.
#include "desktopentry.h"
#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestAutostart : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    const QString m_name = QStringLiteral("鹭汀会员管理软件");

private Q_SLOTS:
    void init() {
        QVERIFY(m_dir.isValid());
        // Each test function gets XDG_CONFIG_HOME pointed at a "config" folder inside the one
        // temporary folder the class keeps for all its tests, so entries never reach the real
        // session's autostart folder.
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toUtf8());
    }

    // Each row pairs a program path with the exact Exec line the file must hold; in every row the
    // path is wrapped in double quotes.
    void entryStartsTheProgram_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("line"); // as the file holds it
        QTest::newRow("plain") << "/opt/membercard/membercard"
                               << "Exec=\"/opt/membercard/membercard\"";
        // The percent sign is doubled in the file because a single % would begin a desktop-entry
        // field code in Exec.
        QTest::newRow("blank and percent") << "/home/shop/my shop 100%/membercard"
                                           << "Exec=\"/home/shop/my shop 100%%/membercard\"";
        // Escaped for the quoting, then every backslash again for the string.
        QTest::newRow("shell characters") << "/srv/a\"b$c`d\\e/member card"
                                          << "Exec=\"/srv/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e/member card\"";
        // Doubled to %%f and %%u, these stay literal text in the path instead of being expanded as
        // file or URL field codes.
        QTest::newRow("field code lookalike") << "/srv/%f %u/membercard"
                                              << "Exec=\"/srv/%%f %%u/membercard\"";
        QTest::newRow("chinese") << "/home/店/会员 管理/membercard"
                                 << "Exec=\"/home/店/会员 管理/membercard\"";
    }
    void entryStartsTheProgram() {
        QFETCH(QString, program);
        QFETCH(QString, line);
        // The folder does not exist yet: the writer makes it.
        QVERIFY(writeAutostartEntry(m_name, program));
        const QString path =
            m_dir.path() + QStringLiteral("/config/autostart/") + m_name + QStringLiteral(".desktop");
        // The path is XDG_CONFIG_HOME, then autostart, then the name with a .desktop suffix.
        QCOMPARE(autostartEntryPath(m_name), path);
        QCOMPARE(desktopEntryValue(path, QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(desktopEntryValue(path, QStringLiteral("Name")), m_name);
        // Decoding the stored Exec value must give back the raw path, whatever quoting and
        // escaping the writer applied.
        QCOMPARE(execArgument(desktopEntryValue(path, QStringLiteral("Exec"))), program);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The raw line is checked as well, so the exact escaping is pinned down and not only its
        // round trip.
        QVERIFY(QString::fromUtf8(file.readAll()).split(u'\n').contains(line));
    }

    void removingIsIdempotent() {
        QVERIFY(writeAutostartEntry(m_name, QStringLiteral("/opt/membercard")));
        QVERIFY(QFile::exists(autostartEntryPath(m_name)));
        QVERIFY(removeAutostartEntry(m_name));
        QVERIFY(!QFile::exists(autostartEntryPath(m_name)));
        // A second removal, with no file left to delete, still reports success.
        QVERIFY(removeAutostartEntry(m_name));
    }

    void unsetConfigHomeMeansDotConfig_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("unset") << QByteArray();
        // A relative XDG_CONFIG_HOME is treated like an unset one, so both rows fall back to
        // HOME/.config.
        QTest::newRow("relative is ignored") << QByteArray("relative/config");
    }
    void unsetConfigHomeMeansDotConfig() {
        QFETCH(QByteArray, value);
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", m_dir.path().toUtf8());
        if (value.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", value);
        const QString path = autostartEntryPath(m_name);
        const bool written = writeAutostartEntry(m_name, QStringLiteral("/opt/membercard"));
        // HOME is restored before any check because a failing QCOMPARE returns early and would
        // leave the changed HOME for later tests; path and write are taken first because both read
        // the environment when called.
        qputenv("HOME", home);
        QCOMPARE(path,
                 m_dir.path() + QStringLiteral("/.config/autostart/") + m_name + QStringLiteral(".desktop"));
        QVERIFY(written);
        QVERIFY(QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(TestAutostart)
#include "tst_autostart.moc"
