#pragma once
// Page "短信平台": the SMS account and the switches of the notices.
#include "platform/formaccess.h"

#include <QWidget>

namespace Ui {
class SmsSettingsPage;
}

class SmsSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SmsSettingsPage(QWidget* parent = nullptr);
    ~SmsSettingsPage() override;

    void updateGatewayADigest();
    void applySmsSettings();

private:
    template <class> friend struct FormAccess;
    Ui::SmsSettingsPage* const ui;
};
