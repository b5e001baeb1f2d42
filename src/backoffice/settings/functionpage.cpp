// Page "功能项设置": the discount factors, the points rate, the reminder days
// and starting with the desktop session.
#include "backoffice/settings/functionpage.h"
#include "backoffice/settings/settingsboxes.h"
#include "backoffice/settings/settingsdbstore.h"
#include "platform/autostart.h"
#include "platform/numbertext.h"
#include "services/settingsstore.h"
#include "ui_functionpage.h"

#include <QCoreApplication>

namespace {
// Name of the autostart entry. Both writing and removing use it, so the two always look up the
// same entry.
const QString productName = QStringLiteral("鹭汀会员管理软件");
} // namespace

FunctionSettingsPage::FunctionSettingsPage(QWidget* parent)
    : QWidget(parent), ui(new Ui::FunctionSettingsPage) {
    ui->setupUi(this);
    // Discount factors are read and written through this editor, which is bound to the combo box.
    // The list is refilled by loadDiscountList, which the settings window calls at opening and
    // this page calls after each change.
    m_discounts = discountCatalogue(ui->组合框折扣);
    connect(ui->按钮确定添加折扣, &QPushButton::clicked, this, &FunctionSettingsPage::addDiscount);
    connect(ui->按钮确定删除折扣, &QPushButton::clicked, this, &FunctionSettingsPage::deleteDiscount);
    connect(ui->按钮功能项设置应用, &QPushButton::clicked, this, &FunctionSettingsPage::applyFunctionOptions);
}

FunctionSettingsPage::~FunctionSettingsPage() {
    delete ui;
}

void FunctionSettingsPage::showStartWithDesktop() {
    const QString startWithDesktop = readSetting(Settings::StartWithWindows);
    ui->编辑框自动启动->setText(startWithDesktop);
    // Only the exact text "是" ticks the box. The single blank written on cancelling, or any other
    // value, leaves it unticked.
    ui->选择框随机启动->setChecked(startWithDesktop == QStringLiteral("是"));
}

void FunctionSettingsPage::loadDiscountList() {
    m_discounts->reload();
}

void FunctionSettingsPage::addDiscount() {
    const QString typed = ui->编辑框添加折扣->text();
    if (typed.isEmpty()) {
        settingsBox(QStringLiteral("请填写折扣后进行本操作"));
        return;
    }
    // When the lookup fails, contains gives no value; value_or(false) then treats it as no
    // duplicate, and the add goes ahead.
    if (m_discounts->contains(typed).value_or(false)) {
        showMessage(QStringLiteral("已经有此折扣数据 请重新输入"), QString());
        return;
    }
    // Text that is no number stays out: the column would keep it as text.
    const std::optional<double> factor = readDecimalNumber(typed);
    // A failed parse or a failed insert returns silently, with no message, and the box keeps its
    // text. For example, "abc" gives no factor, so nothing happens.
    if (!factor || !m_discounts->add({*factor}))
        return;
    settingsBox(QStringLiteral("添加成功"));
    // Reloads only after a successful add, so the new factor shows in the combo box.
    loadDiscountList();
    ui->编辑框添加折扣->clear();
}

void FunctionSettingsPage::deleteDiscount() {
    if (!m_discounts->isPicked()) {
        settingsBox(QStringLiteral("请选中折扣后执行删除命令"));
        return;
    }
    if (!settingsQuestion(QStringLiteral("您确定删除所选中折扣数据吗？")))
        return;
    // The picked entry's value, turned into a double, picks the row to delete. On false the list
    // is not reloaded.
    if (!m_discounts->remove(m_discounts->pickedValue().toDouble())) {
        settingsBox(QStringLiteral("折扣删除失败"));
        return;
    }
    settingsBox(QStringLiteral("折扣删除成功"));
    loadDiscountList();
}

// Each question that is cancelled and each write that fails returns at once, which also skips the
// autostart step at the end.
void FunctionSettingsPage::applyFunctionOptions() {
    const QString rate = ui->编辑框设置积分率->text();
    const QString days = ui->编辑框生日提醒天数->text();
    // Stops only when both fields are empty; a single empty field goes on to its question below.
    if (rate.isEmpty() && days.isEmpty()) {
        settingsBox(QStringLiteral("请设置相关项后点击确定！"));
        return;
    }
    // This check runs before any write, so a text the settings file cannot hold leaves both
    // settings untouched.
    if (!settingsTextsFit({rate, days}))
        return;
    // For example, with the rate empty and days "7", OK writes rate "1" and then days "7". Cancel
    // returns with nothing written and the autostart choice not applied.
    if (rate.isEmpty()) {
        if (!settingsQuestion(QStringLiteral("确定不设置积分率吗？不配置将设定为默认积分")))
            return;
        if (!settingSaved(writeSetting(Settings::PointsRate, QStringLiteral("1"))))
            return;
    }
    if (days.isEmpty()) {
        if (!settingsQuestion(QStringLiteral("确定不设置提醒天数吗？不配置将设定为默认值")))
            return;
        if (!settingSaved(writeSetting(Settings::BirthdayReminderDays, QStringLiteral("1"))))
            return;
    }
    if (!rate.isEmpty() && !settingSaved(writeSetting(Settings::PointsRate, rate)))
        return;
    if (!days.isEmpty() && !settingSaved(writeSetting(Settings::BirthdayReminderDays, days)))
        return;
    // The success box and the clearing happen only when both fields were typed. If a default was
    // taken, the typed field keeps its text, and only the autostart message follows.
    if (!rate.isEmpty() && !days.isEmpty()) {
        settingsBox(QStringLiteral("设置成功！"));
        ui->编辑框设置积分率->clear();
        ui->编辑框生日提醒天数->clear();
    }
    // Reached after every confirmed path, so the autostart choice is written again each time and
    // shows its own message.
    applyStartWithDesktop();
}

void FunctionSettingsPage::applyStartWithDesktop() {
    if (ui->选择框随机启动->isChecked()) {
        // The autostart entry is written first, then the flag that showStartWithDesktop reads. If
        // the entry fails, the flag keeps its old value.
        if (!settingSaved(writeAutostartEntry(productName, QCoreApplication::applicationFilePath())) ||
            !settingSaved(writeSetting(Settings::StartWithWindows, QStringLiteral("是"))))
            return;
        settingsBox(QStringLiteral("已设置自动运行"));
    } else {
        // Both writes first: the message stands for them.
        if (!settingSaved(removeAutostartEntry(productName)) ||
            !settingSaved(writeSetting(Settings::StartWithWindows, QStringLiteral(" "))))
            return;
        settingsBox(QStringLiteral("已取消自动运行"));
    }
}
