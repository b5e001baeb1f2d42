#include "sms/openers.h"

void openSmsPlatformWindow(QWidget*) {}
