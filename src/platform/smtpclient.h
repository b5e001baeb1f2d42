#pragma once
// Mail through an SMTP server (libcurl), TLS always: port 465 speaks TLS
// from the first byte, any other port must offer STARTTLS. The server's
// certificate and name are checked against the system's CAs, or against
// caFile when one is named. Nothing of a session is ever logged: it carries
// the password and the shop's whole database.
#include <QString>

#include <functional>

struct SmtpServer {
    QString host;
    int port = 465;
    QString caFile; // empty: the system's CAs
};

class SmtpClient {
public:
    explicit SmtpClient(SmtpServer server) : m_server(std::move(server)) {}

    // Logs in and quits; true only when the server accepts the login. An
    // empty user name fails without a connection. The account is kept for
    // the send.
    bool connect(const QString& user, const QString& password);
    // The one file the next send carries.
    void addAttachment(const QString& path) { m_attachment = path; }
    // Logs in again and sends one mail: the subject, the body as UTF-8 text
    // and the attachment under its file's name. False when anything was
    // refused, the connection broke, or the file cannot be read; nothing is
    // sent when an address holds a line break or NUL.
    bool send(const QString& subject, const QString& body, const QString& to, const QString& from);

    // Called now and then while a send runs, e.g. to keep windows painted.
    std::function<void()> onProgress;

    // Every step of a session, the waits for the server's replies included,
    // gives up after this long without progress, and a session that gave up
    // ends without waiting for a goodbye. Tests shorten it; 0 restores the
    // default.
    static constexpr int defaultStallLimitMs = 30000;
    static void setStallLimitMs(int ms);
    static int stallLimitMs();

private:
    SmtpServer m_server;
    QString m_user;
    QString m_password;
    QString m_attachment;
};
