#pragma once
// A real SMTP server for the mail tests: aiosmtpd under the system python3
// (tests/support/smtpserver.py), on 127.0.0.1 with a certificate for that
// address made here with openssl. It takes one account, requires STARTTLS
// before AUTH (or TLS from the first byte, or offers no TLS at all), records
// every login attempt and every message, and can refuse recipients or leave
// a reply unsent.
#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

struct SmtpTestOptions {
    enum Mode { StartTls, Smtps, NoTls };
    Mode mode = StartTls;
    QString user = QStringLiteral("shop");
    QString password = QStringLiteral("mail-pass");
    QStringList refusedRecipients;
    // A reply the server never sends: to a recipient, or to the end of the data.
    enum Stall { NoStall, StallAtRecipient, StallAtEndOfData };
    Stall stall = NoStall;
};

class SmtpTestServer {
public:
    explicit SmtpTestServer(const SmtpTestOptions& options = {});
    ~SmtpTestServer();

    bool isRunning() const { return m_port > 0; }
    QString error() const { return m_error; }
    int port() const { return m_port; }
    // The certificate the server shows: name it as the CA file to trust it.
    QString certificateFile() const;

    struct Attachment {
        QString fileName;
        QString contentType;
        QString encoding;
        QByteArray data;
    };
    struct Mail {
        QString mailFrom;
        QStringList rcptTos;
        QString from;
        QString to;
        QString subject;    // decoded
        QString rawSubject; // as sent
        QStringList bodyTypes;
        QStringList bodies;
        QList<Attachment> attachments;
    };
    // Every message received so far, in order.
    QList<Mail> mails() const;
    // Login attempts in order: "ok shop", "refused shop".
    QStringList logins() const;
    // The ends of data and the QUITs received, in order: "data", "quit".
    QStringList events() const;
    // When the last event of that name came, in ms since 1970; 0 for never.
    qint64 lastEventAt(const QString& name) const;

private:
    QStringList logLines(const QString& file) const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_error;
};
