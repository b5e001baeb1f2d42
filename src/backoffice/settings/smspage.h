#pragma once
// Page "短信平台": the SMS account and the switches of the notices.
#include <QWidget>

namespace Ui {
class SmsSettingsPage;
}

class SmsSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SmsSettingsPage(QWidget* parent = nullptr);
    ~SmsSettingsPage() override;

    Ui::SmsSettingsPage* const ui;

    void updateGatewayADigest();
    void applySmsSettings();
};
