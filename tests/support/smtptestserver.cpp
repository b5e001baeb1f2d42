/*
 * Runs smtpserver.py under python3 as a child process, with a self-signed certificate that openssl
 * makes once per process. The constructor waits for the script to announce its port on standard
 * output. The script records into received/ under the instance's temporary directory. mails(),
 * logins(), events() and lastEventAt() only read those files, so they can be called at any point
 * while the server lives. Any construction failure leaves m_port 0 with a reason in m_error, and
 * the destructor kills the process if it still runs.
 */
#include "smtptestserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace {

// Debian's aiosmtpd lives in the system Python; a python3 earlier on PATH
// (a virtual environment, pyenv) may not have it.
QString python() {
    // Prefers the system interpreter when it is executable. Otherwise it takes the first python3
    // on PATH, or an empty string when there is none, and then the constructor's start fails.
    const QString system = QStringLiteral("/usr/bin/python3");
    if (QFileInfo(system).isExecutable())
        return system;
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

bool makeCertificate(const QString& cert, const QString& key, QString* error) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    // Waits up to 60 s. A timeout or a nonzero exit reports openssl's standard error.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        return false;
    }
    return true;
}

// One certificate serves every server of a test process: making a key takes a while.
struct Certificate {
    QTemporaryDir dir;
    QString error;
    bool ok = false;
    Certificate() {
        ok = dir.isValid() && makeCertificate(dir.filePath(QStringLiteral("server.pem")),
                                              dir.filePath(QStringLiteral("server.key")), &error);
    }
};

// A function-local static, made during the first server's construction and kept until the process
// ends. A failure is kept too, so every later server reports the same error.
Certificate& certificate() {
    static Certificate c;
    return c;
}

} // namespace

SmtpTestServer::SmtpTestServer(const SmtpTestOptions& options) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    if (!certificate().ok) {
        m_error = certificate().error;
        return;
    }
    const QString key = certificate().dir.filePath(QStringLiteral("server.key"));
    const QString out = m_dir.filePath(QStringLiteral("received"));
    // Made before the script starts, because mails() and logLines() read from this folder.
    QDir().mkpath(out);

    QStringList args{QStringLiteral(MC_SOURCE_DIR "/tests/support/smtpserver.py"),
                     QStringLiteral("--out"),
                     out,
                     QStringLiteral("--cert"),
                     certificateFile(),
                     QStringLiteral("--key"),
                     key,
                     QStringLiteral("--user"),
                     options.user,
                     QStringLiteral("--password"),
                     options.password,
                     QStringLiteral("--mode")};
    // StartTls gives "starttls" and Smtps gives "smtps". Any other mode, NoTls included, gives
    // "plain".
    args << (options.mode == SmtpTestOptions::StartTls ? QStringLiteral("starttls")
             : options.mode == SmtpTestOptions::Smtps  ? QStringLiteral("smtps")
                                                       : QStringLiteral("plain"));
    // One flag pair per refused address, e.g. two addresses give --refuse-rcpt twice.
    for (const QString& refused : options.refusedRecipients)
        args << QStringLiteral("--refuse-rcpt") << refused;
    if (options.stall != SmtpTestOptions::NoStall)
        args << QStringLiteral("--stall")
             << (options.stall == SmtpTestOptions::StallAtRecipient ? QStringLiteral("rcpt")
                                                                    : QStringLiteral("data"));

    m_process = std::make_unique<QProcess>();
    // Keeps standard error apart, so only stdout is scanned for the PORT line and stderr can be
    // quoted on failure.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(python(), args);
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("python3 did not start: ") + m_process->errorString();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QByteArray line;
    // Polls stdout in 200 ms steps until a newline arrives, the process exits, or 30 s pass.
    while (!line.endsWith('\n') && clock.elapsed() < 30000 && m_process->state() == QProcess::Running) {
        m_process->waitForReadyRead(200);
        line += m_process->readAllStandardOutput();
    }
    // Covers a timeout, an exit, or a first line other than PORT. m_port stays 0, so isRunning()
    // is false.
    if (!line.startsWith("PORT ")) {
        m_error = QStringLiteral("smtpserver.py did not start: ") +
                  QString::fromLocal8Bit(m_process->readAllStandardError());
        return;
    }
    // "PORT 40123\n".mid(5) is "40123\n", which is trimmed to 40123. Text that does not parse
    // gives 0, which also reads as not running.
    m_port = line.mid(5).trimmed().toInt();
}

SmtpTestServer::~SmtpTestServer() {
    // Waits up to 10 s after the kill, so the process has ended before the member m_dir deletes
    // the folder it writes to.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(10000);
    }
}

QString SmtpTestServer::certificateFile() const {
    return certificate().dir.filePath(QStringLiteral("server.pem"));
}

QList<SmtpTestServer::Mail> SmtpTestServer::mails() const {
    QList<Mail> result;
    const QDir out(m_dir.filePath(QStringLiteral("received")));
    // Files are read as mail-1, mail-2 and so on. The first number that cannot be opened ends the
    // list, e.g. with mail-1 and mail-2 present, mail-3 stops the loop.
    for (int n = 1;; ++n) {
        QFile f(out.filePath(QStringLiteral("mail-%1.json").arg(n)));
        if (!f.open(QIODevice::ReadOnly))
            break;
        // Unparsable JSON gives an empty object, so that mail is still listed, with empty fields.
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        Mail m;
        m.mailFrom = o.value("mail_from").toString();
        for (const QJsonValue& v : o.value("rcpt_tos").toArray())
            m.rcptTos << v.toString();
        m.from = o.value("from").toString();
        m.to = o.value("to").toString();
        m.subject = o.value("subject").toString();
        m.rawSubject = o.value("raw_subject").toString();
        // bodyTypes and bodies stay parallel: index i of each comes from the same body entry.
        for (const QJsonValue& v : o.value("bodies").toArray()) {
            m.bodyTypes << v.toObject().value("content_type").toString();
            m.bodies << v.toObject().value("text").toString();
        }
        for (const QJsonValue& v : o.value("attachments").toArray()) {
            const QJsonObject a = v.toObject();
            // The data is read from the file the JSON names. A file that cannot be opened yields
            // empty data.
            QFile data(a.value("file").toString());
            data.open(QIODevice::ReadOnly);
            m.attachments.append({a.value("filename").toString(), a.value("content_type").toString(),
                                  a.value("encoding").toString(), data.readAll()});
        }
        result.append(m);
    }
    return result;
}

QStringList SmtpTestServer::logLines(const QString& file) const {
    QFile f(m_dir.filePath(QStringLiteral("received/") + file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A missing file gives an empty list. Empty lines are dropped, so a trailing newline adds no
    // entry.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList SmtpTestServer::logins() const {
    return logLines(QStringLiteral("auth.log"));
}

QStringList SmtpTestServer::events() const {
    QStringList names;
    for (const QString& line : logLines(QStringLiteral("events.log")))
        names << line.section(QLatin1Char(' '), 0, 0);
    return names;
}

qint64 SmtpTestServer::lastEventAt(const QString& name) const {
    // Lines are "name time". The loop overwrites at on each match, so the last matching line wins,
    // and 0 remains when the name never appears.
    qint64 at = 0;
    for (const QString& line : logLines(QStringLiteral("events.log")))
        if (line.section(QLatin1Char(' '), 0, 0) == name)
            at = line.section(QLatin1Char(' '), 1, 1).toLongLong();
    return at;
}
