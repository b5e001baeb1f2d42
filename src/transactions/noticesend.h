#pragma once
// The SMS notice step of the transaction dialogs: it writes the event's
// composed text (transactionnotice.h) into the dialog's preview box, sends
// the box's text through the switched-on gateways and shows each gateway's
// outcome.
#include "transactions/transactionnotice.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class NoticePreviewBox;
class QPlainTextEdit;
class QWidget;

// What the notice step needs of its dialog.
struct TransactionNotice {
    TransactionEvent event = TransactionEvent::Consumption;
    CardType cardType = CardType::None;
    QString phone;                        // the snapshot's, as stored
    QWidget* indicator = nullptr;         // "正在发送短信息....." panel
    QPlainTextEdit* previewBox = nullptr; // gets the composed text; its text is sent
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
