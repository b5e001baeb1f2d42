#include "members/passwordgatewindow.h"

#include "platform/seams.h"
#include "platform/ui/enterkey.h"
#include "services/operators.h"
#include "ui_passwordgatewindow.h"

PasswordGateWindow::PasswordGateWindow(QWidget* parent, const QString& headingName, const QString& heading,
                                       OpenNext openNext)
    : FixedDialog(parent), ui(new Ui::PasswordGateWindow), m_openNext(std::move(openNext)) {
    setUpForm(ui);
    ui->透明标签标题->setObjectName(headingName);
    ui->透明标签标题->setText(heading);
    ui->透明标签用户名->hide();
    connect(ui->按钮确定登陆, &QPushButton::clicked, this, &PasswordGateWindow::checkAdminPassword);
    connect(ui->按钮取消登录, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->关闭图形按钮1, &QToolButton::clicked, this, &QDialog::reject);
    // One check per press, when the key comes up: the Enter that closed the
    // message of a wrong try checks nothing again.
    onEnterKeyUp(ui->编辑框超级管理员登陆密码, [this] { checkAdminPassword(); });
    ui->编辑框超级管理员登陆密码->setFocus();
}

PasswordGateWindow::~PasswordGateWindow() = default;

bool PasswordGateWindow::checkAdminPassword() {
    const QString title = QStringLiteral("操作信息查询");
    const QString typed = ui->编辑框超级管理员登陆密码->text();
    if (typed.isEmpty()) {
        showMessage(QStringLiteral("管理员密码为空！请输入管理员密码！"), title, MsgIcon::Information);
        return false;
    }
    // The program's own connection: the database is open for the whole run.
    if (!::checkAdminPassword(typed)) {
        showMessage(QStringLiteral("管理员密码错误"), title, MsgIcon::Warning);
        ui->编辑框超级管理员登陆密码->clear();
        ui->编辑框超级管理员登陆密码->setFocus();
        return false;
    }
    m_openNext(parentWidget());
    accept();
    return true;
}
