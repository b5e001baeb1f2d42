#pragma once
// "忘记密码" of the consumption and exchange dialogs hands over to the card
// password recovery window of the member records. That area installs its
// opener here; until one is installed the button only closes the dialog.
#include <functional>

void setPasswordRecoveryOpener(std::function<void()> opener);
// Opens the recovery window non-modally, when an opener is installed.
void openPasswordRecoveryWindowFromTransaction();
