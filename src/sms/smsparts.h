#pragma once
// What the parts of the SMS platform share: the form they work on and the
// information box every part answers with.
#include "platform/seams.h"

#include <QString>

namespace Ui {
class SmsPlatformWindow;
}

inline void tellSms(const QString& text, const QString& title = QStringLiteral("短信群发")) {
    showMessage(text, title, MsgIcon::Information, int(MsgButton::Ok));
}
