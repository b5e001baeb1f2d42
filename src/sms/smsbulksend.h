#pragma once
// The sending part: the chunked send of one message to the recipients'
// numbers, for either gateway, and the send-state pictures.
#include "sms/bulksend.h"
#include "sms/smsparts.h"

#include <QObject>

class SmsRecipients;

class SmsBulkSender : public QObject {
    Q_OBJECT
public:
    // Works on the window's form and sends to recipients' numbers; sets
    // the two send-state pictures.
    SmsBulkSender(Ui::SmsPlatformWindow& form, SmsRecipients& recipients, QObject* owner);

    // gatewayADigest is the login's digest, for the sends that take it.
    void send(const BulkSendGateway& gateway, const QString& gatewayADigest);

private:
    void showSendingPicture(bool sending);

    Ui::SmsPlatformWindow& ui;
    SmsRecipients& m_recipients;
};
