#pragma once
// The texts of the SMS notice a transaction dialog sends right after a
// stored transaction: which switch lets each event's notice out, the notice
// of each event and card type, and the message of a notice sent. Nothing
// here reads a control or a setting (noticesend.h sends them).
//
// Every value of a notice comes from the dialog's snapshot (the values from
// before the transaction) and its typed inputs, so the text states what the
// transaction has just stored.
#include "services/smsgateway.h"
#include "transactions/membersnapshot.h"

#include <QDate>
#include <QString>

#include <optional>

struct Setting;

enum class TransactionEvent { Consumption, Exchange, Recharge };

// The notice switch of an event for a card type; nullptr where the event has
// none (a count card's exchange, a points card's recharge).
const Setting* noticeSwitch(TransactionEvent event, CardType type);

struct ConsumeNoticeFacts {
    CardType type = CardType::None;
    bool countCaption = false; // the input caption reads "输入次数：" (a count card)
    QString name;
    QString inputText;        // amount in yuan, or the uses of a count card, as typed
    QString bonusText;        // bonus points, may be empty
    double pointsRate = 0;    // PointsRate as loaded when the dialog opened
    bool earnsPoints = false; // a stored-value card's "是否积分" ticked
    double points = 0;        // snapshot points; a count card: its uses left
    double balance = 0;
};

struct ExchangeNoticeFacts {
    CardType type = CardType::None;
    QString name;
    QString spentText; // points spent, as typed
    double points = 0;
};

struct RechargeNoticeFacts {
    CardType type = CardType::None;
    QString name;
    QString inputText;  // amount or uses, as typed
    double current = 0; // snapshot balance, or uses left
};

// The notice texts; nothing where the event has no text for the card type.
// tail is SmsTail, today the day the text is composed.
std::optional<QString> composeConsumeNotice(const ConsumeNoticeFacts& facts, const QDate& today,
                                            const QString& tail);
std::optional<QString> composeExchangeNotice(const ExchangeNoticeFacts& facts, const QDate& today,
                                             const QString& tail);
std::optional<QString> composeRechargeNotice(const RechargeNoticeFacts& facts, const QDate& today,
                                             const QString& tail);

// The success message of a notice sent: "会员消费短信已成功发送" and the like.
SmsSuccessMessage noticeSentMessage(TransactionEvent event);
