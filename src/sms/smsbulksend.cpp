/*
 * Runs one send on the form. It trims and counts the recipients' numbers, picks the password for
 * the gateway and for timed or immediate sending, and posts the numbers chunk by chunk through
 * sendSmsChunk. The first reply that smsSendSucceeded rejects stops the send and marks the status
 * in red. When every chunk is accepted, it queries the balance into the status bar and clears the
 * message and the numbers. Two pictures drawn once at construction swap visibility to show whether
 * a send is running.
 */
#include "sms/smsbulksend.h"

#include "sms/smsrecipients.h"
#include "ui_smsplatformwindow.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The two pictures of "发送状态": a resting bar and a running one.
QPixmap statePicture(bool sending) {
    // Twelve bars 8 pixels wide at a pitch of 10, from x = 3, end at 121, inside the 128-pixel
    // frame.
    QPixmap picture(128, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(0, 0, 127, 15);
    for (int i = 0; i < 12; ++i) {
        const QColor colour = sending ? QColor(40, 160, 60) : QColor(200, 200, 200);
        painter.fillRect(3 + i * 10, 3, 8, 10, colour);
    }
    return picture;
}

} // namespace

SmsBulkSender::SmsBulkSender(Ui::SmsPlatformWindow& form, SmsRecipients& recipients, QObject* owner)
    : QObject(owner), ui(form), m_recipients(recipients) {
    ui.图片框短信不发送时状态->setPixmap(statePicture(false));
    ui.图片框短信发送状态->setPixmap(statePicture(true));
}

void SmsBulkSender::showSendingPicture(bool sending) {
    ui.图片框短信发送状态->setVisible(sending);
    ui.图片框短信不发送时状态->setVisible(!sending);
}

void SmsBulkSender::send(const BulkSendGateway& gateway, const QString& gatewayADigest) {
    // A send that runs past midnight of 31 December keeps the year it began in.
    const int year = appClock().now().date().year();
    // For a gateway with a year marker, the year goes into the hidden label where the success test
    // can compare it.
    if (gateway.usesYearMarker)
        ui.标签判断是否发送成功记录->setText(QString::number(year));
    // The trimmed text is written back, so the count, the chunks and any later send all use it.
    m_recipients.setNumbers(trimLastComma(m_recipients.numbers()));

    const int count = m_recipients.numberCount();
    // Over the limit nothing is sent, and the numbers stay in their trimmed form.
    if (count > BulkSend::kMaxNumbers)
        return tellSms(QStringLiteral("本短信平台最多一次支持发送1万条\r\n请把多余部分复制出来分批发送"));

    const bool timed = ui.选择框定时发送->isChecked();
    // Gateway A's immediate send takes the login digest. Its timed send and both of gateway B's
    // sends take the typed password.
    const SendPassword source = timed ? gateway.timedPassword : gateway.immediatePassword;
    const QString user = ui.编辑框用户名->text();
    const QString password = source == SendPassword::GatewayADigest ? gatewayADigest : ui.编辑框密码->text();
    // An empty send time marks an immediate send.
    const QString sendTime = timed ? ui.编辑框定时时间->text() : QString();
    const QString content = withCrLf(ui.编辑框发送短信内容->toPlainText());

    // 1200 numbers give 3 chunks of 6000, 6000 and the remaining bytes.
    const QList<QByteArray> chunks = splitIntoChunks(m_recipients.numbers(), chunkCount(count));
    for (qsizetype j = 0; j < chunks.size(); ++j) {
        const QString reply = sendSmsChunk(gateway.gateway, user, password, chunks[j], content, sendTime);
        ui.标签判断状态->setText(reply);
        // The running picture and status appear after the first chunk's reply, not before it.
        if (j == 0) {
            showSendingPicture(true);
            ui.标签短信发送状态->setText(QStringLiteral("当前状态：正在发送...."));
        }
        tellGatewayReply(gateway.gateway, reply);
        // Chunks already accepted stay sent, and the ones after the failed chunk are not sent.
        if (!smsSendSucceeded(gateway.gateway, reply, year)) {
            // Red stays for the rest of the window's life.
            QPalette palette = ui.标签短信发送状态->palette();
            palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
            ui.标签短信发送状态->setPalette(palette);
            ui.标签短信发送状态->setText(QStringLiteral("当前状态：数据提交失败！"));
            showSendingPicture(false);
            return;
        }
        // The reply label is cleared between chunks. After the last chunk, the balance overwrites
        // it.
        if (j + 1 < chunks.size())
            ui.标签判断状态->clear();
    }

    showSendingPicture(false);
    tellSms(QStringLiteral("已成功提交发送数据！"));
    ui.标签短信发送状态->setText(chunks.size() == 1 ? QStringLiteral("当前状态：没有信息发送")
                                                    : QStringLiteral("当前状态：没有短信发送"));
    // The balance query takes the typed password, for gateway A as well.
    const QString balance = querySmsBalance(gateway.gateway, user, ui.编辑框密码->text());
    ui.标签判断状态->setText(balance);
    ui.状态条1->setPartText(1, QStringLiteral("剩余短信：") + balance + QStringLiteral("条"));
    ui.标签判断状态->clear();
    ui.标签判断是否发送成功记录->clear();
    ui.编辑框发送短信内容->clear();
    // After success the numbers are emptied, so a further send is refused until new numbers are
    // chosen.
    m_recipients.setNumbers({});
}
