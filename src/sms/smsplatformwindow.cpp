/*
 * Builds the platform window from its form: it hides helper widgets, sets up two status bars and
 * creates the recipients, templates and sender parts, which all work on the same form. Login is a
 * balance query that, when accepted, records the login and locks the account and channel fields. A
 * send press goes through dispatchSend, which needs a login and passes the checked channel's
 * gateway description to the sender.
 */
#include "sms/smsplatformwindow.h"

#include "platform/memoryreturn.h"
#include "services/smsgateway.h"
#include "sms/smsbulksend.h"
#include "sms/smsrecipients.h"
#include "sms/smstemplates.h"
#include "ui_smsplatformwindow.h"

namespace {

const QString kNotConnected = QStringLiteral("连接状态：未连接");

} // namespace

SmsPlatformWindow::SmsPlatformWindow(FrontDesk& desk, QWidget* parent)
    : QWidget(parent, Qt::Window), ui(new Ui::SmsPlatformWindow) {
    ui->setupUi(this);
    setFixedSize(569, 483);
    move(50, 50);

    // These widgets hold values the code uses, such as the last reply, the year marker, the number
    // count and the digest, and are never shown.
    for (QWidget* hidden :
         {static_cast<QWidget*>(ui->标签判断状态), static_cast<QWidget*>(ui->标签判断是否发送成功记录),
          static_cast<QWidget*>(ui->标签判断手机号码数量), static_cast<QWidget*>(ui->编辑框MD5密码)})
        hidden->hide();
    // This label receives raw gateway replies, so it never renders them as rich text.
    ui->标签判断状态->setTextFormat(Qt::PlainText);
    ui->编辑框密码->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    ui->编辑框定时时间->setStyleSheet(QStringLiteral("color: rgb(96, 96, 96);"));

    // Widths are in pixels. Part 0 of the first bar shows the connection and part 1 the balance.
    ui->状态条1->setParts({120, 150, 315},
                          {kNotConnected, QStringLiteral("剩余短信："), QStringLiteral("短信群发平台")});
    ui->状态条2->setParts({180, 170}, {QStringLiteral("共计会员数量："), QStringLiteral("已选中数量：")});

    connect(ui->按钮登录系统, &QPushButton::clicked, this, &SmsPlatformWindow::smsPlatformLogin);
    connect(ui->按钮退出系统, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->按钮发送短信, &QPushButton::clicked, this, &SmsPlatformWindow::dispatchSend);
    connect(ui->编辑框发送短信内容, &QPlainTextEdit::textChanged, this,
            &SmsPlatformWindow::countMessageCharacters);

    // The recipients come first, because the sender keeps a reference to them.
    m_recipients = new SmsRecipients(*ui, desk, this);
    connect(m_recipients, &SmsRecipients::countChanged, ui->标签判断手机号码数量,
            [this](int count) { ui->标签判断手机号码数量->setText(QString::number(count)); });
    m_templates = new SmsTemplates(*ui, this);
    m_sender = new SmsBulkSender(*ui, *m_recipients, this);

    // The lists load after the count connection, so the first count reaches the hidden label.
    m_recipients->loadContactList();
    m_templates->loadSmsTemplates();
}

SmsPlatformWindow::~SmsPlatformWindow() {
    // The parts, the list and the numbers box go now rather than after this
    // body, so that their memory is free when it is handed back.
    delete m_sender;
    // The sender goes before the recipients it refers to.
    delete m_templates;
    delete m_recipients;
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    delete ui;
    giveFreedMemoryBack();
}

const QByteArray& SmsPlatformWindow::numbers() const {
    return m_recipients->numbers();
}

QMenu* SmsPlatformWindow::templateMenu() const {
    return m_templates->menu();
}

void SmsPlatformWindow::smsPlatformLogin() {
    const bool gatewayA = ui->单选框会员高速通道->isChecked();
    // With neither channel checked, the login stops here.
    if (!gatewayA && !ui->单选框普通通道->isChecked())
        return tellSms(QStringLiteral("请选择发送通道"));
    const QString user = ui->编辑框用户名->text();
    const QString password = ui->编辑框密码->text();
    if (user.isEmpty())
        return tellSms(QStringLiteral("请输入用户名"));
    if (password.isEmpty())
        return tellSms(QStringLiteral("用户密码不能为空"));

    const Gateway gateway = gatewayA ? GatewayA : GatewayB;
    // The hint follows the channel tried, also when the login is refused.
    ui->透明标签定时发送格式->setText(gatewayA ? QStringLiteral("定时发送格式：2010-12-30 9:23:20")
                                               : QStringLiteral("定时发送格式：20060912152435"));
    // The balance query is what tests the account.
    const QString reply = querySmsBalance(gateway, user, password);
    ui->标签判断状态->setText(reply);
    // A refused account leaves the window logged out with its fields still editable.
    if (balanceReplyRefusesAccount(gateway, reply))
        return tellGatewayReply(gateway, reply);

    // Any other reply is a balance, an unreachable gateway's empty one included.
    m_loggedIn = true;
    ui->状态条1->setPartText(0, QStringLiteral("连接状态：已连接"));
    ui->状态条1->setPartText(1, QStringLiteral("剩余短信：") + reply + QStringLiteral("条"));
    if (gatewayA) {
        // Only gateway A gets a digest, which is kept for its immediate sends.
        m_gatewayADigest = computeGatewayADigest(user, password);
        ui->编辑框MD5密码->setText(m_gatewayADigest);
    }
    // Locking these keeps the channel and account of every send equal to those of the login.
    for (QWidget* locked :
         {static_cast<QWidget*>(ui->编辑框用户名), static_cast<QWidget*>(ui->编辑框密码),
          static_cast<QWidget*>(ui->单选框会员高速通道), static_cast<QWidget*>(ui->单选框普通通道)})
        locked->setEnabled(false);
}

void SmsPlatformWindow::countMessageCharacters() {
    // The count uses the CR LF form that the sender posts.
    ui->标签当前输入字数->setText(countSmsCharacters(withCrLf(ui->编辑框发送短信内容->toPlainText())));
}

void SmsPlatformWindow::dispatchSend() {
    if (!m_loggedIn)
        return tellSms(QStringLiteral("请登陆后发送短信"));
    // Empty numbers or empty content are refused before any request is made.
    const auto checkedSend = [this](const BulkSendGateway& gateway) {
        if (m_recipients->numbers().isEmpty())
            return tellSms(QStringLiteral("会员手机号码不能为空"));
        if (ui->编辑框发送短信内容->toPlainText().isEmpty())
            return tellSms(QStringLiteral("短信内容不能为空"));
        m_sender->send(gateway, m_gatewayADigest);
    };
    // A login requires a checked channel whose buttons are then disabled, so after a login one of
    // these branches always runs.
    if (ui->单选框会员高速通道->isChecked())
        checkedSend(kBulkSendGatewayA);
    else if (ui->单选框普通通道->isChecked())
        checkedSend(kBulkSendGatewayB);
}
