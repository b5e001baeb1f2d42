/*
 * Offers two ways to deal with a lost card password: an administrator sets a new password for the
 * member found by ID number, or the stored password is sent by SMS to the phone of the card's
 * holder. The reset checks, in order, that no box is blank, that the two new passwords match, that
 * the connection is there, the administrator password and then the member; only after all of these
 * does it write. Each refusal shows its message under one title and, where one box is at fault,
 * empties that box.
 */
#include "members/passwordrecoverywindow.h"

#include "members/memberreads.h"
#include "members/memberstore.h"
#include "platform/seams.h"
#include "services/operators.h"
#include "services/settingsstore.h"
#include "services/smsgateway.h"
#include "ui_passwordrecoverywindow.h"

#include <optional>

namespace {
const QString kChangeTitle = QStringLiteral("找回修改密码");
const QString kSmsTitle = QStringLiteral("密码找回");

void refuseChange(const QString& text) {
    showMessage(text, kChangeTitle, MsgIcon::Warning);
}

} // namespace

PasswordRecoveryWindow::PasswordRecoveryWindow(QWidget* parent)
    : FixedDialog(parent), ui(new Ui::PasswordRecoveryWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    connect(ui->按钮确认修改密码, &QPushButton::clicked, this,
            &PasswordRecoveryWindow::resetCardPasswordById);
    connect(ui->按钮取消修改密码, &QPushButton::clicked, this, &PasswordRecoveryWindow::close);
    connect(ui->按钮找回密码短信发送, &QPushButton::clicked, this,
            &PasswordRecoveryWindow::sendPasswordBySms);
}

PasswordRecoveryWindow::~PasswordRecoveryWindow() = default;

void PasswordRecoveryWindow::resetCardPasswordById() {
    const struct {
        QLineEdit* box;
        const char* refusal;
    } required[] = {
        {ui->编辑框找回密码管理员密码, "管理员密码不能为空！请输入管理员密码！"},
        {ui->编辑框找回密码证件号码, "会员证件号码不能为空！请输入会员证件号码！"},
        {ui->编辑框找回密码新密码, "新密码不能为空！请输入新密码！"},
        {ui->编辑框找回密码确认新密码, "确认新密码不能为空！请输入确认新密码！"},
    };
    // Blank means empty after trimming, so a box of spaces is refused; the array's order decides
    // which message comes first when several boxes are blank.
    for (const auto& r : required) {
        if (r.box->text().trimmed().isEmpty()) {
            refuseChange(QString::fromUtf8(r.refusal));
            return;
        }
    }
    // Compared and stored as typed, blanks included.
    const QString password = ui->编辑框找回密码确认新密码->text();
    if (ui->编辑框找回密码新密码->text() != password) {
        refuseChange(QStringLiteral("两次输入的新密码不一致，请重新输入!"));
        // Both new-password boxes are emptied so that they are typed again together.
        ui->编辑框找回密码新密码->clear();
        ui->编辑框找回密码确认新密码->clear();
        return;
    }
    if (!passwordRecoveryConnected()) {
        refuseChange(QStringLiteral("密码更改失败！"));
        return;
    }
    if (!checkAdminPassword(ui->编辑框找回密码管理员密码->text())) {
        refuseChange(QStringLiteral("管理员密码错误！请重新输入！"));
        ui->编辑框找回密码管理员密码->clear();
        return;
    }
    bool unreadable = false;
    const std::optional<MemberRef> member =
        memberForPasswordRecovery(ui->编辑框找回密码证件号码->text(), &unreadable);
    // A failed read is kept apart from an unknown ID number: only an unknown number empties the ID
    // box.
    if (unreadable) {
        refuseChange(QStringLiteral("密码更改失败！"));
        return;
    }
    if (!member) {
        refuseChange(QStringLiteral("证件号码错误！请重新输入！"));
        ui->编辑框找回密码证件号码->clear();
        return;
    }
    if (!storeCardPassword(*member, password)) {
        refuseChange(QStringLiteral("密码更改失败！"));
        return;
    }
    // The card number of the changed member is kept on the window only after a successful write.
    m_changedCard = member->cardNumber;
    showMessage(QStringLiteral("密码更改成功"), kChangeTitle, MsgIcon::Information);
    // Success empties all four required boxes, the administrator password included.
    for (const auto& r : required)
        r.box->clear();
}

void PasswordRecoveryWindow::sendPasswordBySms() {
    const QString cardNumber = ui->编辑框短信找回密码短信卡号->text();
    // The card number is checked as typed, not trimmed, so a number of spaces passes this check.
    if (cardNumber.isEmpty()) {
        showMessage(QStringLiteral("会员卡号不能为空"), kSmsTitle);
        return;
    }
    const SmsAccount account = smsAccountFromSettings();
    // Sending needs at least one of the two gateways switched on in the settings.
    if (!account.useGatewayA && !account.useGatewayB) {
        showMessage(QStringLiteral("您尚未设置短信功能，请设置后发送！"), kSmsTitle);
        return;
    }
    bool unreadable = false;
    const std::optional<CardHolder> holder = cardHolder(cardNumber, unreadable);
    if (unreadable) {
        showMessage(QStringLiteral("数据库连接失败！"), kSmsTitle, MsgIcon::Warning);
        return;
    }
    // A phone that does not start with 1, an empty one included, counts as no phone on record.
    if (!holder || !holder->phone.startsWith(QLatin1Char('1'))) {
        showMessage(QStringLiteral("没有此会员手机号码记录！请核实后重新查询"), kSmsTitle);
        return;
    }
    const QString content = withCrLf(QStringLiteral("您的密码为：") + holder->password +
                                     QStringLiteral("，请妥善保管！") + readSetting(Settings::SmsTail));
    sendSingleNumberSms(account, holder->phone, content, appClock().today().year(),
                        {kSmsTitle, QStringLiteral("会员密码已成功发送到指定手机"),
                         QStringLiteral("会员密码已成功发送指定手机")},
                        [this](const SmsSendOutcome& outcome) {
                            // The outcome callback keeps the gateway's reply, and shows the
                            // outcome's message only when it has text.
                            m_reply = outcome.reply;
                            if (!outcome.message.text.isEmpty())
                                showMessage(outcome.message.text, outcome.message.title);
                        });
}
