#include "transactions/transactionnotice.h"

#include "platform/numbertext.h"
#include "platform/seams.h"
#include "platform/ui/glyphicon.h"
#include "platform/ui/noticepreview.h"
#include "services/settingsstore.h"
#include "services/smsgateway.h"
#include "transactions/transactionmath.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>

namespace {

QString greeting(const QString& name) {
    return QStringLiteral("尊敬的会员：") + name + QStringLiteral("您好！");
}

SmsSuccessMessage successMessage(TransactionEvent event) {
    switch (event) {
    case TransactionEvent::Consumption:
        return {QStringLiteral("会员消费"), QStringLiteral("会员消费短信已成功发送"), {}};
    case TransactionEvent::Exchange:
        return {QStringLiteral("会员兑换"), QStringLiteral("会员兑换短信已成功发送"), {}};
    case TransactionEvent::Recharge:
        break;
    }
    return {QStringLiteral("会员充值"), QStringLiteral("会员充值短信已成功发送"), {}};
}

bool switchedOn(TransactionEvent event, CardType type) {
    const Setting* flag = noticeSwitch(event, type);
    return flag && settingExists(*flag);
}

void hide(QWidget* widget) {
    if (widget)
        widget->hide();
}

} // namespace

const Setting* noticeSwitch(TransactionEvent event, CardType type) {
    const CardKind& kind = cardKind(type);
    switch (event) {
    case TransactionEvent::Consumption:
        return kind.consumptionNotice;
    case TransactionEvent::Exchange:
        return kind.exchangeNotice;
    case TransactionEvent::Recharge:
        return kind.rechargeNotice;
    }
    return nullptr;
}

std::optional<QString> composeConsumeNotice(const ConsumeNoticeFacts& f, const QDate& today,
                                            const QString& tail) {
    const QString day = dateText(today);
    if (f.countCaption) {
        const double left = f.points - typedNumber(f.inputText);
        return greeting(f.name) + QStringLiteral("您于：") + day + QStringLiteral("次数卡消费：") +
               f.inputText + QStringLiteral("次，剩余可用次数：") + numberText(left) +
               QStringLiteral("次。") + tail;
    }
    const double amount = typedMoney(f.inputText);
    const double bonus = typedNumber(f.bonusText);
    const double quotient = pointsQuotient(amount, f.pointsRate);
    const double earned = roundHalfUp(quotient, 0);
    const double total = earned + f.points + bonus; // the points the card now holds
    if (f.type == CardType::Points) {
        // A points card rounds after adding the bonus.
        const double credited = roundHalfUp(quotient + bonus, 0);
        return greeting(f.name) + QStringLiteral("您于") + day + QStringLiteral("积分：") +
               numberText(credited) + QStringLiteral("分，共计积分：") + numberText(total) +
               QStringLiteral("分。") + tail;
    }
    if (f.type == CardType::StoredValue) {
        const double left = roundHalfUp(f.balance - amount, 2);
        QString text = greeting(f.name) + QStringLiteral("您于") + day + QStringLiteral("消费金额：") +
                       f.inputText + QStringLiteral("元，剩余可用金额：") + numberText(left) +
                       QStringLiteral("元。");
        if (f.earnsPoints)
            text += QStringLiteral("积分：") + numberText(earned + bonus) + QStringLiteral("分。共计积分：") +
                    numberText(total) + QStringLiteral("分。");
        return text + tail;
    }
    return std::nullopt;
}

std::optional<QString> composeExchangeNotice(const ExchangeNoticeFacts& f, const QDate& today,
                                             const QString& tail) {
    if (f.type != CardType::Points && f.type != CardType::StoredValue)
        return std::nullopt;
    const double left = f.points - typedNumber(f.spentText);
    return greeting(f.name) + QStringLiteral("您于") + dateText(today) + QStringLiteral("兑换积分：") +
           f.spentText + QStringLiteral("分，剩余积分：") + numberText(left) + QStringLiteral("分。") + tail;
}

std::optional<QString> composeRechargeNotice(const RechargeNoticeFacts& f, const QDate& today,
                                             const QString& tail) {
    const QString start = greeting(f.name) + QStringLiteral("您于") + dateText(today);
    if (f.type == CardType::StoredValue) {
        const double now = roundHalfUp(typedMoney(f.inputText) + f.current, 2);
        return start + QStringLiteral("充值金额：") + f.inputText + QStringLiteral("元，剩余可用金额：") +
               numberText(now) + QStringLiteral("元。") + tail;
    }
    if (f.type == CardType::Count) {
        const double now = roundHalfUp(typedNumber(f.inputText) + f.current, 0);
        return start + QStringLiteral("充值次数：") + f.inputText + QStringLiteral("次，剩余可用次数：") +
               numberText(now) + QStringLiteral("次。") + tail;
    }
    return std::nullopt;
}

QString noticeTail() {
    return readSetting(Settings::SmsTail);
}

QDate noticeDay() {
    return appClock().today();
}

void runTransactionNotice(const TransactionNotice& n) {
    if (!isMobileNumber(n.phone) || !switchedOn(n.event, n.cardType))
        return;
    if (n.indicator) {
        n.indicator->show();
        n.indicator->raise();
    }
    if (n.event != TransactionEvent::Recharge)
        appClock().pause(2000);
    sendTransactionNotice(n);
}

void sendTransactionNotice(const TransactionNotice& n) {
    struct HideOnExit {
        QWidget* indicator;
        ~HideOnExit() { hide(indicator); }
    } hideOnExit{n.indicator};
    if (!isMobileNumber(n.phone))
        return;
    for (Gateway gateway : {GatewayA, GatewayB}) {
        const Setting& channel = gateway == GatewayA ? Settings::UseGatewayA : Settings::UseGatewayB;
        if (!settingExists(channel) || !switchedOn(n.event, n.cardType))
            continue;
        // Whatever the operator typed into the box is replaced: only the
        // composed text goes out.
        const std::optional<QString> text = n.compose ? n.compose() : std::nullopt;
        if (!text || !n.previewBox)
            continue;
        n.previewBox->setPlainText(*text);
        const QString content = withCrLf(n.previewBox->toPlainText());
        SmsAccount account;
        account.user = readSetting(Settings::SmsUser);
        if (gateway == GatewayA) {
            account.useGatewayA = true;
            account.gatewayADigest = readSetting(Settings::GatewayAPasswordDigest);
        } else {
            account.useGatewayB = true;
            account.gatewayBPassword = readSetting(Settings::GatewayBPassword);
        }
        sendSingleNumberSms(account, n.phone, content, appClock().today().year(), successMessage(n.event),
                            [&n](Gateway, const QString& reply) {
                                if (n.replyHolder)
                                    n.replyHolder->setText(reply);
                                // The reply is in; the outcome message follows.
                                hide(n.indicator);
                            });
    }
}

void setUpNoticeParts(NoticePreviewBox* preview, QWidget* indicator, QLabel* indicatorIcon,
                      QLabel* replyHolder) {
    replyHolder->hide();
    indicator->hide();
    indicatorIcon->setPixmap(glyphIcon(QStringLiteral("信"), QColor(0x2a, 0x7a, 0xb8), 32).pixmap(32, 32));
    preview->attachParts([](const QString& text) { return countSmsCharacters(withCrLf(text)); });
}
