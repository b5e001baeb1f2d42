#include "sms/smsplatformwindow.h"

#include "platform/seams.h"
#include "services/smsgateway.h"
#include "ui_smsplatformwindow.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QString kNotConnected = QStringLiteral("连接状态：未连接");

// The two pictures of "发送状态": a resting bar and a running one.
QPixmap statePicture(bool sending) {
    QPixmap picture(128, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(0, 0, 127, 15);
    for (int i = 0; i < 12; ++i) {
        const QColor colour = sending ? QColor(40, 160, 60) : QColor(200, 200, 200);
        painter.fillRect(3 + i * 10, 3, 8, 10, colour);
    }
    return picture;
}

} // namespace

SmsPlatformWindow::SmsPlatformWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(new Ui::SmsPlatformWindow) {
    ui->setupUi(this);
    setFixedSize(569, 483);
    move(50, 50);

    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->标签判断状态), static_cast<QWidget*>(ui->标签判断是否发送成功记录),
          static_cast<QWidget*>(ui->标签判断手机号码数量), static_cast<QWidget*>(ui->编辑框MD5密码)})
        hidden->hide();
    ui->标签判断状态->setTextFormat(Qt::PlainText);
    ui->编辑框密码->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    ui->编辑框定时时间->setStyleSheet(QStringLiteral("color: rgb(96, 96, 96);"));
    ui->图片框短信不发送时状态->setPixmap(statePicture(false));
    ui->图片框短信发送状态->setPixmap(statePicture(true));

    ui->状态条1->setParts({120, 150, 315},
                          {kNotConnected, QStringLiteral("剩余短信："), QStringLiteral("短信群发平台")});
    ui->状态条2->setParts({180, 170}, {QStringLiteral("共计会员数量："), QStringLiteral("已选中数量：")});

    connect(ui->按钮登录系统, &QPushButton::clicked, this, &SmsPlatformWindow::smsPlatformLogin);
    connect(ui->按钮退出系统, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->按钮发送短信, &QPushButton::clicked, this, &SmsPlatformWindow::dispatchSend);
    connect(ui->编辑框发送短信内容, &QPlainTextEdit::textChanged, this,
            &SmsPlatformWindow::countMessageCharacters);
    connectRecipients();
    connectTemplates();

    loadContactList();
    loadSmsTemplates();
}

SmsPlatformWindow::~SmsPlatformWindow() {
    delete ui;
}

void SmsPlatformWindow::tell(const QString& text, const QString& title) {
    showMessage(text, title, MsgIcon::Information, int(MsgButton::Ok));
}

bool SmsPlatformWindow::loggedIn() const {
    return ui->状态条1->partText(0) != kNotConnected;
}

void SmsPlatformWindow::smsPlatformLogin() {
    const bool gatewayA = ui->单选框会员高速通道->isChecked();
    if (!gatewayA && !ui->单选框普通通道->isChecked())
        return tell(QStringLiteral("请选择发送通道"));
    const QString user = ui->编辑框用户名->text();
    const QString password = ui->编辑框密码->text();
    if (user.isEmpty())
        return tell(QStringLiteral("请输入用户名"));
    if (password.isEmpty())
        return tell(QStringLiteral("用户密码不能为空"));

    const Gateway gateway = gatewayA ? GatewayA : GatewayB;
    // The hint follows the channel tried, also when the login is refused.
    ui->透明标签定时发送格式->setText(gatewayA ? QStringLiteral("定时发送格式：2010-12-30 9:23:20")
                                               : QStringLiteral("定时发送格式：20060912152435"));
    const QString reply = querySmsBalance(gateway, user, password);
    ui->标签判断状态->setText(reply);
    if (balanceReplyRefusesAccount(gateway, reply))
        return showGatewayReply(gateway, reply);

    // Any other reply is a balance, an unreachable gateway's empty one included.
    ui->状态条1->setPartText(0, QStringLiteral("连接状态：已连接"));
    ui->状态条1->setPartText(1, QStringLiteral("剩余短信：") + reply + QStringLiteral("条"));
    if (gatewayA)
        ui->编辑框MD5密码->setText(computeGatewayADigest(user, password));
    for (QWidget* locked :
         {static_cast<QWidget*>(ui->编辑框用户名), static_cast<QWidget*>(ui->编辑框密码),
          static_cast<QWidget*>(ui->单选框会员高速通道), static_cast<QWidget*>(ui->单选框普通通道)})
        locked->setEnabled(false);
}

void SmsPlatformWindow::countMessageCharacters() {
    ui->标签当前输入字数->setText(countSmsCharacters(withCrLf(ui->编辑框发送短信内容->toPlainText())));
}

void SmsPlatformWindow::dispatchSend() {
    if (!loggedIn())
        return tell(QStringLiteral("请登陆后发送短信"));
    const auto checkedSend = [this](void (SmsPlatformWindow::*send)()) {
        if (m_numbers.isEmpty())
            return tell(QStringLiteral("会员手机号码不能为空"));
        if (ui->编辑框发送短信内容->toPlainText().isEmpty())
            return tell(QStringLiteral("短信内容不能为空"));
        (this->*send)();
    };
    if (ui->单选框会员高速通道->isChecked())
        checkedSend(&SmsPlatformWindow::bulkSendGatewayA);
    else if (ui->单选框普通通道->isChecked())
        checkedSend(&SmsPlatformWindow::bulkSendGatewayB);
}
