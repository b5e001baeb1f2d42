// Page "短信平台": the SMS account the notices and the password SMS send
// with, and the switches of the notices. It opens empty; "应用" writes the
// page's whole state.
#include "backoffice/settings/smspage.h"
#include "backoffice/settings/settingsboxes.h"
#include "services/settingsstore.h"
#include "services/smsgateway.h"
#include "ui_smspage.h"

#include <utility>
#include <vector>

namespace {
bool deleteSettingsFile(const Setting& s) {
    return setFlag(s.file.toString(), s.section.toString(), s.key.toString(), false);
}
} // namespace

SmsSettingsPage::SmsSettingsPage(QWidget* parent) : QWidget(parent), ui(new Ui::SmsSettingsPage) {
    ui->setupUi(this);
    connect(ui->编辑框短信密码, &QLineEdit::textChanged, this, &SmsSettingsPage::updateGatewayADigest);
    connect(ui->按钮应用短信设置, &QPushButton::clicked, this, &SmsSettingsPage::applySmsSettings);
}

SmsSettingsPage::~SmsSettingsPage() {
    delete ui;
}

void SmsSettingsPage::updateGatewayADigest() {
    if (ui->单选框设置高速通道->isChecked())
        ui->编辑框短信密码md5->setText(
            computeGatewayADigest(ui->编辑框短信用户名->text(), ui->编辑框短信密码->text()));
}

void SmsSettingsPage::applySmsSettings() {
    const std::vector<std::pair<QCheckBox*, Setting>> switches{
        {ui->选择框积分卡消费时, Settings::NotifyPointsCardConsumption},
        {ui->选择框消费卡消费时, Settings::NotifyStoredValueCardConsumption},
        {ui->选择框次卡消费时, Settings::NotifyCountCardConsumption},
        {ui->选择框积分卡兑换时, Settings::NotifyPointsCardExchange},
        {ui->选择框消费卡兑换时, Settings::NotifyStoredValueCardExchange},
        {ui->选择框消费卡充值时, Settings::NotifyStoredValueCardRecharge},
        {ui->选择框次数卡充值时, Settings::NotifyCountCardRecharge},
    };
    if (ui->选择框全部不发送->isChecked()) {
        // Every switch goes with the account: a transaction otherwise still
        // waits for a notice that has no channel.
        for (const auto& s : switches)
            if (!settingSaved(setFlag(s.second, false)))
                return;
        for (const Setting& s : {Settings::SmsUser, Settings::GatewayAPasswordDigest, Settings::UseGatewayB,
                                 Settings::SmsTail, Settings::UseGatewayA})
            if (!settingSaved(deleteSettingsFile(s)))
                return;
        settingsBox(QStringLiteral("已取消短信发送功能"));
        return;
    }
    const QString user = ui->编辑框短信用户名->text();
    const QString password = ui->编辑框短信密码->text();
    for (const auto& s : switches) {
        if (s.first->isChecked() && user.isEmpty() && password.isEmpty()) {
            settingsBox(QStringLiteral("请设置用户名及密码"));
            return;
        }
    }
    const bool gatewayA = ui->单选框设置高速通道->isChecked();
    const bool gatewayB = ui->单选框设置普通通道->isChecked();
    if (!gatewayA && !gatewayB) {
        settingsBox(QStringLiteral("请选择发送通道"));
        return;
    }
    if (ui->编辑框短信尾->text().isEmpty()) {
        settingsBox(QStringLiteral("请输入短信尾\r\n如：欢迎您再次光临xxxx店等"));
        return;
    }
    // The password goes into the digest as GBK as well.
    if (!settingsTextsFit({user, password, ui->编辑框短信尾->text()}))
        return;

    if (!settingSaved(setFlag(Settings::UseGatewayB, gatewayB)))
        return;
    if (gatewayB && !password.isEmpty() && !settingSaved(writeSetting(Settings::GatewayBPassword, password)))
        return;
    if (!settingSaved(setFlag(Settings::UseGatewayA, gatewayA)))
        return;
    // The digest is of the boxes as they are now: one of earlier texts (the
    // channel chosen after the password was typed) fails every send. An empty
    // user box keeps the stored user, so the digest must be of that user.
    if (gatewayA && !password.isEmpty()) {
        const QString digestUser = user.isEmpty() ? readSetting(Settings::SmsUser) : user;
        const QString digest = computeGatewayADigest(digestUser, password);
        ui->编辑框短信密码md5->setText(digest);
        if (!settingSaved(writeSetting(Settings::GatewayAPasswordDigest, digest)))
            return;
    }
    for (const auto& s : switches)
        if (!settingSaved(setFlag(s.second, s.first->isChecked())))
            return;
    if (!user.isEmpty() && !settingSaved(writeSetting(Settings::SmsUser, user)))
        return;
    if (!settingSaved(writeSetting(Settings::SmsTail, ui->编辑框短信尾->text())))
        return;
    settingsBox(QStringLiteral("已成功设置短信发送功能"));
}
