/*
 * Shared mail helpers: find one of the installation's two providers by SMTP host, build its server
 * with the installation's CA file, show the "文件发送" box, and keep windows painting while a send
 * blocks.
 */
#include "backoffice/mail/mailsend.h"

#include "platform/seams.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

const MailProvider* mailProviderOfHost(const QString& host) {
    const InstallationConfig& config = installation();
    for (const MailProvider* p : {&config.mailA, &config.mailB})
        if (!host.isEmpty() && p->smtpHost == host)
            return p;
    return nullptr;
}

SmtpServer smtpServerOf(const MailProvider& provider) {
    return {provider.smtpHost, provider.smtpPort, installation().caFile};
}

void mailBox(const QString& text) {
    showMessage(text, QStringLiteral("文件发送"));
}

void keepWindowsPainted(SmtpClient& client) {
    // Shared so the timer lives on inside the callback stored in client.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    client.onProgress = [since] {
        // A callback within 100 ms of the last one does nothing, so events run at most ten times a
        // second.
        if (since->elapsed() < 100)
            return;
        since->restart();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}
