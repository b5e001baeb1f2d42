// The birthday reminder of start-up and the lunar calendar table.
#include "app/mainwindow.h"

#include "app/lunarcalendarwindow.h"
#include "members/birthdaylistmodel.h"
#include "members/openers.h"
#include "platform/lunar.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/installation.h"
#include "ui_mainwindow.h"

#include <algorithm>
#include <cmath>

namespace {
// A hundred years either way; a larger setting would overflow the date.
constexpr double kMaxReminderDays = 36500;

int reminderDays(const QString& text) {
    const double days = std::trunc(parseNumber(text));
    return int(std::clamp(days, -kMaxReminderDays, kMaxReminderDays));
}
} // namespace

void MainWindow::runBirthdayReminder() {
    ui->透明标签公历日期->setText(dateText(appClock().today()));
    const QDate today = dateFromText(ui->透明标签公历日期->text());
    const QDate reminderDay = today.addDays(reminderDays(ui->编辑框生日提醒天数->text()));
    ui->编辑框生日公历日期->setText(dateText(reminderDay));
    ui->编辑框提醒公历日期->setText(solarDateText(reminderDay));
    ui->编辑框生日农历日期->setText(lunarDateText(reminderDay));
    ui->超级按钮农历表->setText(lunarDateText(today));
    m_desk.setBirthdayTextSource([this] {
        return FrontDesk::BirthdayTexts{ui->编辑框提醒公历日期->text(), ui->编辑框生日农历日期->text(),
                                        ui->超级按钮农历表->text()};
    });

    const std::shared_ptr<SqlConnection> db = m_desk.connection();
    const std::optional<std::vector<qint64>> keys =
        db ? birthdayListKeys(*db, {ui->编辑框提醒公历日期->text(), ui->编辑框生日农历日期->text()})
           : std::nullopt;
    const bool failed = !keys;
    const bool found = keys && !keys->empty();
    if (failed) {
        // Not knowing is not "no birthday".
        showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("数据库连接失败"), MsgIcon::Warning);
        return;
    }
    if (found)
        openBirthdayReminderWindow(this);
}

void MainWindow::openLunarCalendar() {
    openLunarCalendarTable(installation().lunarTableArgument, programDirectory(), this);
}
