/*
 * A dialog that mails a chosen backup file through the provider picked by SMTP host. On opening it
 * fills the host list from both providers and, if saved, the backup path and account, shown grey
 * until typed over. Upload checks four boxes, connects, then sends with the attachment, reporting
 * each stage in the status label and failures in a box as well. The remember box writes the four
 * texts to settings, or empty strings when unticked, and the web-mail button opens the provider's
 * page.
 */
#include "backoffice/mail/mailuploadwindow.h"

#include "backoffice/busycursor.h"
#include "backoffice/mail/mailsend.h"
#include "backoffice/settings/settingsboxes.h"
#include "platform/seams.h"
#include "platform/ui/glyphicon.h"
#include "services/settingsstore.h"
#include "ui_mailuploadwindow.h"

#include <QCoreApplication>
#include <QUrlQuery>

namespace {
const QString checkTitle = QStringLiteral("发送文件");

// Text of only whitespace counts as blank.
bool blank(const QLineEdit* box) {
    return box->text().trimmed().isEmpty();
}

// Saved values show in this grey until they are changed.
void setTextGrey(QLineEdit* box, bool grey) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, grey ? QColor(192, 192, 192) : QColor(Qt::black));
    box->setPalette(p);
}
} // namespace

MailUploadWindow::MailUploadWindow(QWidget* parent) : FixedDialog(parent), ui(new Ui::MailUploadWindow) {
    setUpForm(ui);
    ui->图片框1->setPixmap(glyphIcon(QStringLiteral("传"), QColor(0x2a, 0x7a, 0xb8), 40).pixmap(40, 40));
    ui->图片框1->hide();
    // Typing turns these three boxes black again; the path box is made black in pickAttachment
    // instead.
    for (QLineEdit* box : {ui->编辑框用户名, ui->编辑框用户密码, ui->编辑框收件邮箱地址})
        connect(box, &QLineEdit::textChanged, this, [box] { setTextGrey(box, false); });
    connect(ui->按钮打开路径, &QPushButton::clicked, this, &MailUploadWindow::pickAttachment);
    connect(ui->按钮上传到邮箱, &QPushButton::clicked, this, &MailUploadWindow::uploadBackupByMail);
    connect(ui->按钮登陆邮箱, &QPushButton::clicked, this, &MailUploadWindow::openWebMail);
    connect(ui->选择框记住密码用户名, &QCheckBox::clicked, this, &MailUploadWindow::rememberMailSettings);
    openMailUploadWindow();
}

MailUploadWindow::~MailUploadWindow() = default;

void MailUploadWindow::openMailUploadWindow() {
    const InstallationConfig& config = installation();
    ui->组合框邮箱地址->addItems({config.mailA.smtpHost, config.mailB.smtpHost});
    // Index 0 is provider A's host.
    ui->组合框邮箱地址->setCurrentIndex(0);
    if (settingExists(Settings::BackupPath)) {
        ui->编辑框附件路径->setText(readSetting(Settings::BackupPath));
        setTextGrey(ui->编辑框附件路径, true);
    }
    // Only the user name's setting is checked; the password and recipient are read whether or not
    // they were saved.
    if (settingExists(Settings::MailUser)) {
        ui->编辑框用户名->setText(readSetting(Settings::MailUser));
        ui->编辑框用户密码->setText(readSetting(Settings::MailPassword));
        ui->编辑框收件邮箱地址->setText(readSetting(Settings::MailRecipient));
        for (QLineEdit* box : {ui->编辑框用户名, ui->编辑框用户密码, ui->编辑框收件邮箱地址})
            setTextGrey(box, true);
    }
}

void MailUploadWindow::pickAttachment() {
    // The box is cleared and turned black before the dialog, then holds whatever path the dialog
    // returns.
    ui->编辑框附件路径->clear();
    setTextGrey(ui->编辑框附件路径, false);
    ui->编辑框附件路径->setText(
        fileDialogs().openFileName(QStringLiteral("打开指定文件"), QString(), QStringLiteral("*.dak|*.dak")));
}

void MailUploadWindow::setStatus(const QString& text) {
    ui->透明标签状态->setText(text);
    // The connection and the send block: show it before they start.
    ui->透明标签状态->repaint();
}

void MailUploadWindow::uploadBackupByMail() {
    // Checked in this order; the first blank box's message is shown and nothing is sent.
    const std::pair<QLineEdit*, const char16_t*> required[] = {
        {ui->编辑框用户名, u"请输入发件邮箱登录名"},
        {ui->编辑框用户密码, u"请输入发件邮箱密码"},
        {ui->编辑框收件邮箱地址, u"请输入收件邮箱地址"},
        {ui->编辑框附件路径, u"请选择发送的附件"},
    };
    for (const auto& [box, text] : required)
        if (blank(box)) {
            showMessage(QString::fromUtf16(text), checkTitle);
            return;
        }
    const QString host = ui->组合框邮箱地址->currentText();
    const MailProvider* provider = mailProviderOfHost(host);
    // A host that is neither provider's is tried on port 465 with the installation's CA file.
    SmtpClient client(provider ? smtpServerOf(*provider) : SmtpServer{host, 465, installation().caFile});
    if (!whileBusy([&] { return client.connect(ui->编辑框用户名->text(), ui->编辑框用户密码->text()); })) {
        mailBox(connectionFailedText);
        setStatus(QStringLiteral("邮箱连接失败！请尝试手动登陆邮箱"));
        return;
    }
    setStatus(QStringLiteral("邮箱连接成功！正在上传文件...."));
    // With no provider there is no mail domain for the sender, so even after a good connection the
    // send is reported as failed.
    if (!provider) {
        mailBox(sendFailedText);
        setStatus(sendFailedText);
        return;
    }
    // The sender is the typed user name, "@" and the provider's domain.
    const QString sender = ui->编辑框用户名->text() + QLatin1Char('@') + provider->mailDomain;
    client.addAttachment(ui->编辑框附件路径->text());
    // The picture shows only while the send runs and is hidden after either outcome.
    ui->图片框1->show();
    setStatus(QStringLiteral("正在发送请稍后....."));
    keepWindowsPainted(client);
    const bool sent =
        whileBusy([&] { return client.send(mailSubject, mailBody, ui->编辑框收件邮箱地址->text(), sender); });
    ui->图片框1->hide();
    if (!sent) {
        mailBox(sendFailedText);
        setStatus(sendFailedText);
        return;
    }
    setStatus(QStringLiteral("邮件已发送"));
}

void MailUploadWindow::openWebMail() {
    // Only an empty name or password is refused here; whitespace passes, unlike in the upload.
    if (ui->编辑框用户名->text().isEmpty()) {
        showMessage(QStringLiteral("用户名不能为空"), checkTitle);
        return;
    }
    if (ui->编辑框用户密码->text().isEmpty()) {
        showMessage(QStringLiteral("用户密码不能为空"), checkTitle);
        return;
    }
    const InstallationConfig& config = installation();
    const QString host = ui->组合框邮箱地址->currentText();
    // The host picks the page; a host that is neither provider's opens nothing.
    if (host == config.mailA.smtpHost) {
        // The password is typed on the provider's page, never put into the address.
        QUrl login(config.mailA.webMail);
        // Every byte of a value encoded: a typed "&" or "=" stays inside it.
        const auto encoded = [](const QString& value) {
            return QString::fromLatin1(QUrl::toPercentEncoding(value));
        };
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("username"), encoded(ui->编辑框用户名->text()));
        query.addQueryItem(QStringLiteral("url"), encoded(config.mailA.webMailEntry));
        login.setQuery(query);
        appDesktop().open(login);
    } else if (host == config.mailB.smtpHost) {
        appDesktop().open(QUrl(config.mailB.webMail));
    }
}

void MailUploadWindow::rememberMailSettings(bool ticked) {
    // Ticking writes only if all four texts fit the settings; otherwise the box is unticked again
    // and nothing is written. Unticking writes empty strings to all four, the backup path
    // included.
    if (ticked && !settingsTextsFit({ui->编辑框用户名->text(), ui->编辑框用户密码->text(),
                                     ui->编辑框收件邮箱地址->text(), ui->编辑框附件路径->text()},
                                    checkTitle)) {
        ui->选择框记住密码用户名->setChecked(false);
        return;
    }
    writeSetting(Settings::MailUser, ticked ? ui->编辑框用户名->text() : QString());
    writeSetting(Settings::MailPassword, ticked ? ui->编辑框用户密码->text() : QString());
    writeSetting(Settings::MailRecipient, ticked ? ui->编辑框收件邮箱地址->text() : QString());
    writeSetting(Settings::BackupPath, ticked ? ui->编辑框附件路径->text() : QString());
}
