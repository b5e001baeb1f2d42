// The mail upload without a dialog: F10 and the exit send the file at the
// backup path with the saved account, through provider A.
#include "backoffice/busycursor.h"
#include "backoffice/mail/mailsend.h"
#include "backoffice/mail/uploadstatuswindow.h"
#include "backoffice/openers.h"
#include "services/settingsstore.h"

void quickMailUpload(QWidget* sidebar) {
    const QString user = readSetting(Settings::MailUser);
    const QString password = readSetting(Settings::MailPassword);
    const QString recipient = readSetting(Settings::MailRecipient);
    const QString file = readSetting(Settings::BackupPath);
    const MailProvider& provider = installation().mailA;

    SmtpClient client(smtpServerOf(provider));
    if (!whileBusy([&] { return client.connect(user, password); })) {
        mailBox(connectionFailedText);
        return;
    }
    client.addAttachment(file);
    UploadStatusWindow status(sidebar);
    status.showStatus(QStringLiteral("邮箱连接成功！正在发送文件，请稍等...."));
    keepWindowsPainted(client);
    // The trailing blank belongs to this subject.
    const bool sent = whileBusy([&] {
        return client.send(mailSubject + QLatin1Char(' '), mailBody, recipient,
                           user + QLatin1Char('@') + provider.mailDomain);
    });
    status.showStatus(sent ? QStringLiteral("文件发送成功！") : sendFailedText);
    status.close();
    if (!sent)
        mailBox(sendFailedText);
}
