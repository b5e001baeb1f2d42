/*
 * Runs the operator login dialog. loadOperatorList fills the combo box with no name chosen,
 * picking a name fetches that operator's stored password hash, and loginOperator checks the typed
 * password against that hash. On success it records the operator and an outcome before accepting.
 * reject records Cancelled, so outcome tells the caller how the dialog ended.
 */
#include "app/operatorloginwindow.h"

#include "platform/passwordhash.h"
#include "platform/seams.h"
#include "platform/ui/enterkey.h"
#include "services/deskreads.h"
#include "ui_operatorloginwindow.h"

OperatorLoginWindow::OperatorLoginWindow(QWidget* parent) : QDialog(parent), ui(new Ui::OperatorLoginWindow) {
    ui->setupUi(this);
    setFixedSize(size());
    ui->透明标签1->setTextFormat(Qt::PlainText);
    connect(ui->组合框操作员选择, &QComboBox::activated, this, &OperatorLoginWindow::pickOperator);
    connect(ui->按钮登录, &QPushButton::clicked, this, &OperatorLoginWindow::loginOperator);
    connect(ui->按钮取消, &QPushButton::clicked, this, &OperatorLoginWindow::reject);
    // Enter logs in when the key comes up, once per press.
    onEnterKeyUp(ui->编辑框密码, [this] { loginOperator(); });
}

OperatorLoginWindow::~OperatorLoginWindow() {
    delete ui;
}

bool OperatorLoginWindow::loadOperatorList() {
    const auto failed = [this] {
        showMessage(QStringLiteral("数据库与连接失败"), QStringLiteral("数据库连接失败"), MsgIcon::Warning);
        m_outcome = DatabaseFailed;
        return false;
    };
    // An operator list that cannot be read is the failed open, not an empty list.
    const std::optional<QStringList> names = operatorNames();
    if (!names)
        return failed();
    ui->组合框操作员选择->clear();
    ui->组合框操作员选择->addItems(*names);
    // Index -1 means no operator is picked, which loginOperator refuses; it also means
    // pickOperator has not yet fetched a hash.
    ui->组合框操作员选择->setCurrentIndex(-1);
    return true;
}

void OperatorLoginWindow::pickOperator(int index) {
    // The hash is fetched when a name is picked, not at login, so loginOperator compares against
    // the operator picked last.
    m_expectedHash = operatorPasswordHash(ui->组合框操作员选择->itemText(index));
    ui->编辑框密码->setFocus();
}

void OperatorLoginWindow::loginOperator() {
    const int index = ui->组合框操作员选择->currentIndex();
    if (index < 0) {
        showMessage(QStringLiteral("请选择登陆账户"), QStringLiteral("登陆账户错误"), MsgIcon::Warning);
        return;
    }
    if (ui->编辑框密码->text().isEmpty()) {
        showMessage(QStringLiteral("密码不能为空"), QStringLiteral("密码错误"), MsgIcon::Warning);
        ui->编辑框密码->setFocus();
        return;
    }
    if (!verifyPassword(ui->编辑框密码->text(), m_expectedHash)) {
        showMessage(QStringLiteral("登录失败，用户密码错误"), QStringLiteral("用户密码错误"),
                    MsgIcon::Warning);
        // A wrong password empties the field for another try; the picked operator stays.
        ui->编辑框密码->clear();
        ui->编辑框密码->setFocus();
        return;
    }
    m_operator = ui->组合框操作员选择->itemText(index);
    // The first operator of the list is the super administrator.
    m_outcome = index == 0 ? BackOffice : FrontDesk;
    accept();
}

void OperatorLoginWindow::reject() {
    m_outcome = Cancelled;
    QDialog::reject();
}
