// Mail through a real SMTP server: TLS before the login, the account
// checked, one mail with its text and one attachment as sent.
#include "permissionchecks.h"
#include "platform/smtpclient.h"
#include "smtptestserver.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Points the client at the loopback test server and passes that server's certificate file as the
// CA file. connectFails clears that member to get an untrusted certificate, so keeping it is what
// lets TLS succeed here.
SmtpServer trusting(const SmtpTestServer& server) {
    return {QStringLiteral("127.0.0.1"), server.port(), server.certificateFile()};
}

// Bytes a mail must carry unchanged: every byte value, SMTP's end of data
// and a dot at a line start.
QByteArray awkwardBytes() {
    // 300 rounds of all 256 values give 76800 bytes, and the two inserts add 5 and 7 more, for
    // 76812. Both positions fall well inside the data, so the dot lines sit in the middle of the
    // attachment.
    QByteArray bytes;
    for (int round = 0; round < 300; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    bytes.insert(1000, "\r\n.\r\n");
    bytes.insert(5000, "\n.\n..\r\n");
    return bytes;
}

// True only when the file opens and every byte is written. Callers wrap it in QVERIFY, so a failed
// setup stops the row instead of looking like a failed send.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// One temporary directory serves every test function and row. Rows reuse fixed names such as
// any.dak and a.dak and overwrite them.
class TestSmtpClient : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;

private Q_SLOTS:
    void oneMailWithItsTextAndAttachment_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("subject");
        // The second row adds a non-ASCII file name with a blank and a subject ending in a blank;
        // both must arrive unchanged.
        QTest::newRow("plain name") << "hybf.dak"
                                    << "鹭汀会员管理软件";
        QTest::newRow("chinese name, trailing blank") << "会员备份 1.dak"
                                                      << "鹭汀会员管理软件 ";
    }
    void oneMailWithItsTextAndAttachment() {
        QFETCH(QString, fileName);
        QFETCH(QString, subject);
        // A fresh server per row, so its logins, events and mails hold only this row's traffic.
        SmtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        const QString path = m_files.filePath(fileName);
        const QByteArray bytes = awkwardBytes();
        QVERIFY(writeFile(path, bytes));

        SmtpClient client(trusting(server));
        // connect logs in once, giving the first "ok shop" below, and must not deliver anything by
        // itself.
        QVERIFY(client.connect(QStringLiteral("shop"), QStringLiteral("mail-pass")));
        QVERIFY(server.mails().isEmpty());
        client.addAttachment(path);
        int progressCalls = 0;
        // The lambda captures progressCalls by reference; send must call it at least once while it
        // runs.
        client.onProgress = [&] { ++progressCalls; };
        QVERIFY(client.send(subject, QStringLiteral("文件备份"), QStringLiteral("boss@mail-b.test"),
                            QStringLiteral("shop@mail-a.test")));
        QVERIFY(progressCalls > 0);

        // Two logins: one from connect and one from send, which opens its own session. The events
        // list that follows holds only data and quit, so the session opened by connect records
        // neither.
        QCOMPARE(server.logins(), QStringList({"ok shop", "ok shop"}));
        // The mail's session ends with a goodbye.
        QCOMPARE(server.events(), QStringList({"data", "quit"}));
        const QList<SmtpTestServer::Mail> mails = server.mails();
        QCOMPARE(mails.size(), 1);
        const SmtpTestServer::Mail& m = mails.first();
        QCOMPARE(m.mailFrom, QStringLiteral("shop@mail-a.test"));
        QCOMPARE(m.rcptTos, QStringList{QStringLiteral("boss@mail-b.test")});
        QCOMPARE(m.from, QStringLiteral("shop@mail-a.test"));
        QCOMPARE(m.to, QStringLiteral("boss@mail-b.test"));
        // The raw header must be a UTF-8 base64 encoded word, while the subject the server decodes
        // from it must equal the original, trailing blank included.
        QVERIFY2(m.rawSubject.startsWith(QStringLiteral("=?UTF-8?B?")), qPrintable(m.rawSubject));
        QCOMPARE(m.subject, subject);
        QCOMPARE(m.bodyTypes, QStringList{QStringLiteral("text/plain")});
        QCOMPARE(m.bodies, QStringList{QStringLiteral("文件备份")});
        QCOMPARE(m.attachments.size(), 1);
        QCOMPARE(m.attachments.first().fileName, fileName);
        QCOMPARE(m.attachments.first().encoding, QStringLiteral("base64"));
        // Byte-for-byte equality after the server's base64 decoding covers every byte value, as
        // well as the embedded end-of-data and leading-dot lines.
        QVERIFY(m.attachments.first().data == bytes);
    }

    // No login is taken but the right one, and none before TLS.
    void connectFails_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("trust");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("logins");
        // Only the wrong password reaches the server's login check. The other rows expect no login
        // attempt at all: an empty user, a user carrying CRLF and a second command, a server that
        // offers no STARTTLS, and a certificate the client cannot verify.
        QTest::newRow("wrong password") << int(SmtpTestOptions::StartTls) << true << "shop"
                                        << "wrong" << QStringList{"refused shop"};
        QTest::newRow("empty user") << int(SmtpTestOptions::StartTls) << true << ""
                                    << "mail-pass" << QStringList();
        QTest::newRow("line break in user") << int(SmtpTestOptions::StartTls) << true << "shop\r\nRSET"
                                            << "mail-pass" << QStringList();
        QTest::newRow("no STARTTLS") << int(SmtpTestOptions::NoTls) << true << "shop"
                                     << "mail-pass" << QStringList();
        QTest::newRow("untrusted certificate") << int(SmtpTestOptions::StartTls) << false << "shop"
                                               << "mail-pass" << QStringList();
    }
    // After the failed connect, a send with a valid attachment is tried as well and must fail too,
    // without delivering a mail.
    void connectFails() {
        QFETCH(int, mode);
        QFETCH(bool, trust);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, logins);
        SmtpTestOptions options;
        options.mode = SmtpTestOptions::Mode(mode);
        SmtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        // For the untrusted row, clearing caFile leaves the client nothing to verify the test
        // server's certificate against.
        SmtpServer where = trusting(server);
        if (!trust)
            where.caFile.clear();
        SmtpClient client(where);
        QVERIFY(!client.connect(user, password));
        const QString path = m_files.filePath(QStringLiteral("any.dak"));
        QVERIFY(writeFile(path, "data"));
        client.addAttachment(path);
        QVERIFY(!client.send(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("boss@mail-b.test"),
                             QStringLiteral("shop@mail-a.test")));
        // For the wrong-password row, the expectation becomes two refusals. Rows that expect no
        // login must stay empty even after the send.
        if (!logins.isEmpty())
            logins << logins.first(); // the send tried its own login
        QCOMPARE(server.logins(), logins);
        QVERIFY(server.mails().isEmpty());
    }

    void sendFails_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("file");
        // loginsSeen counts logins made by the send, on top of the one made by connect.
        QTest::addColumn<int>("loginsSeen");
        // Only the refused recipient reaches the server. A recipient with CRLF or NUL, a missing
        // file, and a directory given as a file must all fail before the send opens any session.
        QTest::newRow("refused recipient") << "nobody@mail-b.test"
                                           << "a.dak" << 1;
        QTest::newRow("line break in recipient") << "boss@mail-b.test\r\nRCPT TO:<x@y>"
                                                 << "a.dak" << 0;
        QTest::newRow("NUL in recipient")
            << QStringLiteral("boss@mail-b.test") + QChar(u'\0') << "a.dak" << 0;
        QTest::newRow("missing file") << "boss@mail-b.test"
                                      << "missing.dak" << 0;
        // m_files.filePath(".") resolves to the temporary directory itself, so this row attaches a
        // folder.
        QTest::newRow("folder as file") << "boss@mail-b.test"
                                        << "." << 0;
    }
    void sendFails() {
        QFETCH(QString, to);
        QFETCH(QString, file);
        QFETCH(int, loginsSeen);
        SmtpTestOptions options;
        // Only this address is refused, which the first row relies on.
        options.refusedRecipients = {QStringLiteral("nobody@mail-b.test")};
        SmtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        QVERIFY(writeFile(m_files.filePath(QStringLiteral("a.dak")), "data"));
        SmtpClient client(trusting(server));
        QVERIFY(client.connect(QStringLiteral("shop"), QStringLiteral("mail-pass")));
        client.addAttachment(m_files.filePath(file));
        QVERIFY(
            !client.send(QStringLiteral("s"), QStringLiteral("b"), to, QStringLiteral("shop@mail-a.test")));
        // The 1 is the login made by connect. The events check builds loginsSeen copies of quit:
        // one when the send reached the server, none when it stopped before connecting.
        QCOMPARE(server.logins().size(), 1 + loginsSeen);
        QVERIFY(server.mails().isEmpty());
        // A server that answers, if only to refuse, is still told goodbye.
        QCOMPARE(server.events(), QStringList(loginsSeen, QStringLiteral("quit")));
    }

    // A server that leaves a reply unsent holds the session for the stall
    // limit, not for libcurl's own minutes.
    void aStalledServerEndsTheSession_data() {
        // -1 is not a Stall value; it selects the branch that uses a bare QTcpServer, which never
        // greets.
        QTest::addColumn<int>("stall");
        QTest::newRow("no greeting") << -1;
        QTest::newRow("no reply to the recipient") << int(SmtpTestOptions::StallAtRecipient);
        QTest::newRow("no reply to the end of the data") << int(SmtpTestOptions::StallAtEndOfData);
    }
    void aStalledServerEndsTheSession() {
        QFETCH(int, stall);
        const int limitMs = 2000;
        // The limit is static, so the scope guard puts it back to 0 on every exit, including the
        // early return of a failed QVERIFY.
        SmtpClient::setStallLimitMs(limitMs);
        const auto restore = qScopeGuard([] { SmtpClient::setStallLimitMs(0); });
        QElapsedTimer clock;
        if (stall < 0) {
            // Connections are taken but nobody ever speaks.
            QTcpServer silent;
            // Connections to this server are accepted but never answered, so the client waits for
            // a greeting that never comes.
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            // An empty CA file is enough here, since the session never gets past waiting for the
            // greeting.
            SmtpClient client({QStringLiteral("127.0.0.1"), silent.serverPort(), {}});
            clock.start();
            QVERIFY(!client.connect(QStringLiteral("shop"), QStringLiteral("mail-pass")));
        } else {
            SmtpTestOptions options;
            options.stall = SmtpTestOptions::Stall(stall);
            SmtpTestServer server(options);
            QVERIFY2(server.isRunning(), qPrintable(server.error()));
            const QString path = m_files.filePath(QStringLiteral("stalled.dak"));
            QVERIFY(writeFile(path, awkwardBytes()));
            SmtpClient client(trusting(server));
            QVERIFY(client.connect(QStringLiteral("shop"), QStringLiteral("mail-pass")));
            client.addAttachment(path);
            // The clock covers only the send, whose own session must end at the stall, not the
            // connect that came before it.
            clock.start();
            QVERIFY(!client.send(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("boss@mail-b.test"),
                                 QStringLiteral("shop@mail-a.test")));
        }
        // With limitMs at 2000, this accepts 1900 to 4999 ms, so ending well before or long after
        // the stall limit fails.
        QVERIFY2(clock.elapsed() >= limitMs - 100, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(clock.elapsed() < limitMs + 3000, qPrintable(QString::number(clock.elapsed())));
    }

    // The goodbye is part of the limit: a server that never answers the final
    // dot is not asked to answer a QUIT as well.
    void theLimitRunsFromTheLastByteSent() {
        const int limitMs = 4000;
        SmtpClient::setStallLimitMs(limitMs);
        const auto restore = qScopeGuard([] { SmtpClient::setStallLimitMs(0); });
        SmtpTestOptions options;
        options.stall = SmtpTestOptions::StallAtEndOfData;
        SmtpTestServer server(options);
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        const QString path = m_files.filePath(QStringLiteral("silent.dak"));
        QVERIFY(writeFile(path, awkwardBytes()));
        SmtpClient client(trusting(server));
        QVERIFY(client.connect(QStringLiteral("shop"), QStringLiteral("mail-pass")));
        client.addAttachment(path);
        QVERIFY(!client.send(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("boss@mail-b.test"),
                             QStringLiteral("shop@mail-a.test")));
        // lastEventAt is compared on the same epoch clock as currentMSecsSinceEpoch. With a 4000
        // ms limit, the gap must fall within 3900 to 5499 ms, so waiting out a second limit for a
        // QUIT reply, about 8000 ms, would fail.
        const qint64 afterData =
            QDateTime::currentMSecsSinceEpoch() - server.lastEventAt(QStringLiteral("data"));
        QVERIFY2(afterData >= limitMs - 100, qPrintable(QString::number(afterData)));
        QVERIFY2(afterData < limitMs + 1500, qPrintable(QString::number(afterData)));
    }

    void unreadableFileIsNotSent() {
        SmtpTestServer server;
        QVERIFY2(server.isRunning(), qPrintable(server.error()));
        const QString path = m_files.filePath(QStringLiteral("locked.dak"));
        QVERIFY(writeFile(path, "data"));
        // Only owner write remains, so reading the file for the attachment is expected to fail.
        // applied.isValid() must hold before the rest of the test runs.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        FilePermissionsApplied applied;
        QVERIFY(applied.isValid());
        SmtpClient client(trusting(server));
        QVERIFY(client.connect(QStringLiteral("shop"), QStringLiteral("mail-pass")));
        client.addAttachment(path);
        QVERIFY(!client.send(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("boss@mail-b.test"),
                             QStringLiteral("shop@mail-a.test")));
        // Only the outcome is checked here: no login count is asserted, just that send fails and
        // no mail arrives.
        QVERIFY(server.mails().isEmpty());
    }
};

// A test runner without a GUI. The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_GUILESS_MAIN(TestSmtpClient)
#include "tst_smtpclient.moc"
