/*
 * Sends a transaction's text message to the member. runTransactionNotice checks the phone and the
 * event's switch for the card type, shows the indicator and, for every event except a recharge,
 * pauses before calling sendTransactionNotice. That function tries gateway A, then gateway B. For
 * each enabled gateway it composes the text, writes it into the preview box and sends what the box
 * holds, with CR LF line ends. The indicator is hidden when a reply arrives and again when
 * sendTransactionNotice returns.
 */
#include "transactions/noticesend.h"

#include "platform/seams.h"
#include "platform/ui/glyphicon.h"
#include "services/settingsstore.h"
#include "services/smsgateway.h"
#include "transactions/noticepreview.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

bool switchedOn(TransactionEvent event, CardType type) {
    const Setting* flag = noticeSwitch(event, type);
    // A switch counts as on when its setting exists; an event and card type with no switch count
    // as off.
    return flag && settingExists(*flag);
}

void hide(QWidget* widget) {
    if (widget)
        widget->hide();
}

} // namespace

QString noticeTail() {
    return readSetting(Settings::SmsTail);
}

QDate noticeDay() {
    return appClock().today();
}

void runTransactionNotice(const TransactionNotice& n) {
    if (!isMobileNumber(n.phone) || !switchedOn(n.event, n.cardType))
        return;
    // raise puts the indicator above its sibling widgets while the message is sent.
    if (n.indicator) {
        n.indicator->show();
        n.indicator->raise();
    }
    // Every event except Recharge waits 2000 on the app clock before sending.
    if (n.event != TransactionEvent::Recharge)
        appClock().pause(2000);
    sendTransactionNotice(n);
}

void sendTransactionNotice(const TransactionNotice& n) {
    // The destructor hides the indicator on every return path, including the early return for a
    // phone that is not a mobile number.
    struct HideOnExit {
        QWidget* indicator;
        ~HideOnExit() { hide(indicator); }
    } hideOnExit{n.indicator};
    if (!isMobileNumber(n.phone))
        return;
    // The loop does not stop after a send, so each enabled gateway sends its own copy.
    for (Gateway gateway : {GatewayA, GatewayB}) {
        const Setting& channel = gateway == GatewayA ? Settings::UseGatewayA : Settings::UseGatewayB;
        if (!settingExists(channel) || !switchedOn(n.event, n.cardType))
            continue;
        // Whatever the operator typed into the box is replaced by the composed
        // text; what the box then holds is what goes out.
        const std::optional<QString> text = n.compose ? n.compose() : std::nullopt;
        if (!text || !n.previewBox)
            continue;
        n.previewBox->setPlainText(*text);
        const QString content = withCrLf(n.previewBox->toPlainText());
        sendSingleNumberSms(smsAccountForGateway(gateway), n.phone, content, appClock().today().year(),
                            noticeSentMessage(n.event), [&n](const SmsSendOutcome& outcome) {
                                if (n.replyHolder)
                                    n.replyHolder->setText(outcome.reply);
                                // The reply is in; the outcome message follows.
                                hide(n.indicator);
                                if (!outcome.message.text.isEmpty())
                                    showMessage(outcome.message.text, outcome.message.title);
                            });
    }
}

void setUpNoticeParts(NoticePreviewBox* preview, QWidget* indicator, QLabel* indicatorIcon,
                      QLabel* replyHolder) {
    // Both stay hidden until a notice runs; the reply holder receives the gateway's reply text.
    replyHolder->hide();
    indicator->hide();
    indicatorIcon->setPixmap(glyphIcon(QStringLiteral("信"), QColor(0x2a, 0x7a, 0xb8), 32).pixmap(32, 32));
    // Characters are counted on the text with CR LF line ends, the same form in which
    // sendTransactionNotice sends it.
    preview->attachParts([](const QString& text) { return countSmsCharacters(withCrLf(text)); });
}
