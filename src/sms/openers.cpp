#include "sms/openers.h"

#include "sms/smsplatformwindow.h"

#include <QPointer>

// The platform exists once; a further request brings it to the front.
void openSmsPlatformWindow(FrontDesk& desk, QWidget* parent) {
    static QPointer<SmsPlatformWindow> open;
    if (!open) {
        open = new SmsPlatformWindow(desk, parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}
