// Page "用户设置": adding operators, changing a password, deleting an
// operator. Passwords are stored hashed and compared exactly, untrimmed.
#include "backoffice/settings/operatorpage.h"
#include "backoffice/settings/settingsboxes.h"
#include "backoffice/settings/settingsdbstore.h"
#include "ui_operatorpage.h"

#include <algorithm>

namespace {

// The one operator that deleteOperator refuses to remove, compared exactly with the picked name.
const QString superAdministrator = QStringLiteral("超级管理员");

// The checks both forms begin with: all boxes empty, then the first blank
// one (empty after cutting blanks); true when one refused.
bool refusedAsIncomplete(const QStringList& typed, const QString& allEmpty,
                         const QStringList& blankRefusals) {
    // This test is untrimmed, so boxes holding only spaces pass it and are caught by the blank
    // loop. For example, {"  ", "", ""} is not all empty, and index 0 gives the first refusal.
    if (std::all_of(typed.begin(), typed.end(), [](const QString& t) { return t.isEmpty(); })) {
        settingsBox(allEmpty);
        return true;
    }
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (typed[i].trimmed().isEmpty()) {
            // blankRefusals needs at least as many entries as typed; the same index pairs a box
            // with its message.
            settingsBox(blankRefusals[i]);
            return true;
        }
    }
    return false;
}

} // namespace

OperatorSettingsPage::OperatorSettingsPage(QWidget* parent)
    : QWidget(parent), ui(new Ui::OperatorSettingsPage) {
    ui->setupUi(this);
    // Operator names come through this editor, bound to the name combo box. Its picked text names
    // the account that change and delete act on.
    m_operators = operatorCatalogue(ui->组合框载入用户名);
    connect(ui->按钮确定添加用户, &QPushButton::clicked, this, &OperatorSettingsPage::addOperator);
    connect(ui->按钮确定修改密码, &QPushButton::clicked, this, &OperatorSettingsPage::changeOperatorPassword);
    connect(ui->按钮删除用户, &QPushButton::clicked, this, &OperatorSettingsPage::deleteOperator);
}

OperatorSettingsPage::~OperatorSettingsPage() {
    delete ui;
}

void OperatorSettingsPage::loadOperatorNames() {
    m_operators->reload();
}

// Checks run in order, each stopping at its refusal: blanks, then a mismatched confirmation, then
// a duplicate name, then the store. Boxes are cleared only on success or for the field that was
// refused.
void OperatorSettingsPage::addOperator() {
    const QString name = ui->编辑框添加新用户->text();
    const QString password = ui->编辑框新用户密码->text();
    const QString confirmation = ui->编辑框确认新用户新密码->text();
    if (refusedAsIncomplete({name, password, confirmation}, QStringLiteral("请填写相关项后点击确定！"),
                            {QStringLiteral("用户名不能为空"), QStringLiteral("用户密码不能为空"),
                             QStringLiteral("确认用户密码不能为空")}))
        return;
    // The comparison is untrimmed, so "abc " and "abc" differ. Both password boxes clear so they
    // are retyped together.
    if (password != confirmation) {
        settingsBox(QStringLiteral("两次输入的密码你一直，请重新输入！"));
        ui->编辑框新用户密码->clear();
        ui->编辑框确认新用户新密码->clear();
        return;
    }
    // A failed lookup counts as no duplicate, and the add is attempted.
    if (m_operators->contains(name).value_or(false)) {
        settingsBox(QStringLiteral("已有此用户名称，请重新输入"));
        ui->编辑框添加新用户->clear();
        return;
    }
    // addOperatorAccount stores the password hashed. On failure every box keeps its text for
    // another try.
    if (!addOperatorAccount(*m_operators, name, password)) {
        settingsBox(QStringLiteral("用户添加失败！"));
        return;
    }
    ui->编辑框添加新用户->clear();
    ui->编辑框新用户密码->clear();
    ui->编辑框确认新用户新密码->clear();
    loadOperatorNames();
    settingsBox(QStringLiteral("用户添加成功"));
}

// A picked operator is needed first. The old password is checked against the stored one only after
// the new password and its confirmation agree.
void OperatorSettingsPage::changeOperatorPassword() {
    if (!m_operators->isPicked()) {
        settingsBox(QStringLiteral("请选择修改密码用户"));
        return;
    }
    const QString current = ui->编辑框用户密码->text();
    const QString fresh = ui->编辑框用户新密码->text();
    const QString confirmation = ui->编辑框确认新密码->text();
    if (refusedAsIncomplete({current, fresh, confirmation}, QStringLiteral("请填写相关数据后修改密码"),
                            {QStringLiteral("用户密码不能为空"), QStringLiteral("用户新密码不能为空"),
                             QStringLiteral("用户确认新密码不能为空")}))
        return;
    if (fresh != confirmation) {
        settingsBox(QStringLiteral("两次输入的密码不一致！请重新输入！"));
        ui->编辑框用户新密码->clear();
        ui->编辑框确认新密码->clear();
        return;
    }
    // The name is the combo box's shown text, so that text must equal the stored name for the
    // match and the change to find the row.
    const QString name = m_operators->pickedText();
    if (!operatorPasswordMatches(name, current)) {
        settingsBox(QStringLiteral("你输入的旧密码不正确！请核对后重新输入！"));
        ui->编辑框用户密码->clear();
        return;
    }
    // confirmation equals fresh at this point, so either one could be passed.
    if (!changeOperatorAccountPassword(*m_operators, name, confirmation)) {
        settingsBox(QStringLiteral("密码更改失败！"));
        return;
    }
    settingsBox(QStringLiteral("密码更改成功！"));
    ui->编辑框用户密码->clear();
    ui->编辑框用户新密码->clear();
    ui->编辑框确认新密码->clear();
    // Clears the pick, so a second change must pick the operator again.
    ui->组合框载入用户名->setCurrentIndex(-1);
}

// Order: pick, typed password, not the super administrator, password match, confirmation. The
// administrator is refused before its password is ever tested.
void OperatorSettingsPage::deleteOperator() {
    if (!m_operators->isPicked()) {
        settingsBox(QStringLiteral("请选择用户名"));
        return;
    }
    // An empty box is refused, but a spaces-only password goes on to the match check.
    if (ui->编辑框用户密码->text().isEmpty()) {
        settingsBox(QStringLiteral("请输入用户密码"));
        return;
    }
    const QString name = m_operators->pickedText();
    if (name == superAdministrator) {
        settingsBox(QStringLiteral("管理员不可以删除"));
        return;
    }
    if (!operatorPasswordMatches(name, ui->编辑框用户密码->text())) {
        settingsBox(QStringLiteral("你输入的密码不正确！请核对后重新输入！"));
        ui->编辑框用户密码->clear();
        return;
    }
    // Uses the Information icon instead of the default question icon; Cancel leaves everything as
    // it was.
    if (!settingsQuestion(QStringLiteral("您确定删除选中用户吗？"), MsgIcon::Information))
        return;
    if (!m_operators->remove(name)) {
        settingsBox(QStringLiteral("删除用户失败"));
        return;
    }
    settingsBox(QStringLiteral("删除用户成功"));
    loadOperatorNames();
    // The reload drops the deleted name; only the password box needs clearing.
    ui->编辑框用户密码->clear();
}
