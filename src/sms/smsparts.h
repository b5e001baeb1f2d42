#pragma once
// What the parts of the SMS platform share: the form they work on and the
// information box every part answers with.
#include "platform/seams.h"
#include "services/smsgateway.h"

#include <QString>

namespace Ui {
class SmsPlatformWindow;
}

inline void tellSms(const QString& text, const QString& title = QStringLiteral("短信群发")) {
    showMessage(text, title, MsgIcon::Information, int(MsgButton::Ok));
}

// The message of a gateway's reply code; nothing for any other reply.
inline void tellGatewayReply(Gateway gateway, const QString& reply) {
    const SmsOutcomeMessage notice = gatewayReplyNotice(gateway, reply);
    if (!notice.text.isEmpty())
        tellSms(notice.text, notice.title);
}
