#include "sms/openers.h"

#include "sms/smsplatformwindow.h"

#include "platform/ui/modeless.h"

// The platform exists once; a further request brings it to the front.
void openSmsPlatformWindow(FrontDesk& desk, QWidget* parent) {
    static QPointer<SmsPlatformWindow> open;
    showModeless(open, parent, desk);
}
