#pragma once
// Page "短信平台": the SMS account and the switches of the notices.
#include "backoffice/settings/settingspage.h"

class SmsSettingsPage : public SettingsPage {
public:
    explicit SmsSettingsPage(Ui::SettingsWindow* form);

    void updateGatewayADigest();
    void applySmsSettings();
};
