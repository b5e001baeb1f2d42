#pragma once
// What the mail window and the quick upload share: the providers' servers,
// the boxes titled "文件发送" and the send of one backup file.
#include "platform/smtpclient.h"
#include "services/installation.h"

#include <QString>

inline const QString mailSubject = QStringLiteral("鹭汀会员管理软件");
inline const QString mailBody = QStringLiteral("文件备份");
inline const QString connectionFailedText =
    QStringLiteral("邮箱连接失败，请检查网络连接状态！核对用户名密码");
inline const QString sendFailedText = QStringLiteral("邮件发送失败！请重新发送！");

// The provider whose SMTP host this is; null for neither.
const MailProvider* mailProviderOfHost(const QString& host);
// The provider's server, checked against the installation's CA file if any.
SmtpServer smtpServerOf(const MailProvider& provider);

// A box titled "文件发送", OK, information icon, topmost.
void mailBox(const QString& text);

// Lets the windows paint while a send runs (input stays blocked), a few
// times a second at most.
void keepWindowsPainted(SmtpClient& client);
