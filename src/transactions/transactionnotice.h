#pragma once
// The SMS notice a transaction dialog sends right after a stored transaction,
// the texts of the three events, and the preview of those texts.
//
// Every value of a notice comes from the dialog's snapshot (the values from
// before the transaction) and its typed inputs, so the text states what the
// transaction has just stored.
#include "transactions/membersnapshot.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class NoticePreviewBox;
class QPlainTextEdit;
class QWidget;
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

// What the notice step needs of its dialog.
struct TransactionNotice {
    TransactionEvent event = TransactionEvent::Consumption;
    CardType cardType = CardType::None;
    QString phone;                        // the snapshot's, as stored
    QWidget* indicator = nullptr;         // "正在发送短信息....." panel
    QPlainTextEdit* previewBox = nullptr; // carries the text that is sent
    QLabel* replyHolder = nullptr;        // the last gateway reply
    // Composes the text from the dialog as it stands (with SmsTail and today).
    std::function<std::optional<QString>()> compose;
};

// The notice step: for an 11-byte phone with the event's switch on, shows
// the indicator, pauses 2000 ms (not for a recharge) and sends.
void runTransactionNotice(const TransactionNotice& notice);
// The sender: through GatewayA, then GatewayB, each while switched on, with
// the event's success message or the gateway's reply message. Always leaves
// the indicator hidden.
void sendTransactionNotice(const TransactionNotice& notice);

// The notice parts of a dialog's form, hidden until used: the preview with
// its counter (line breaks count as CR LF, as they are sent), the sending
// indicator with its picture, and the holder of the last gateway reply.
void setUpNoticeParts(NoticePreviewBox* preview, QWidget* indicator, QLabel* indicatorIcon,
                      QLabel* replyHolder);

// SmsTail and today, read at the moment of composing.
QString noticeTail();
QDate noticeDay();
