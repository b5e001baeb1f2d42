// The birthday reminder of start-up and the lunar calendar table.
#include "app/mainwindow.h"

#include "app/lunarcalendarwindow.h"
#include "members/memberreads.h"
#include "members/openers.h"
#include "platform/lunar.h"
#include "platform/numbertext.h"
#include "platform/seams.h"
#include "services/installation.h"
#include "ui_mainwindow.h"

void MainWindow::runBirthdayReminder(int reminderDays) {
    const QDate today = appClock().today();
    // reminderDays may be 0, which makes the reminder day today; 3 on the 10th looks at the 13th.
    const QDate reminderDay = today.addDays(reminderDays);
    const FrontDesk::BirthdayTexts texts{solarDateText(reminderDay), lunarDateText(reminderDay),
                                         lunarDateText(today)};
    ui->透明标签公历日期->setText(dateText(today));
    ui->编辑框生日公历日期->setText(dateText(reminderDay));
    ui->编辑框提醒公历日期->setText(texts.reminderSolar);
    ui->编辑框生日农历日期->setText(texts.reminderLunar);
    ui->超级按钮农历表->setText(texts.todayLunar);
    m_desk.setBirthdayTexts(texts);

    // The lookup gets both the solar and the lunar text of the reminder day. An empty optional
    // means the query failed, while an empty list means no birthday falls on that day.
    const std::optional<RowKeys> keys = birthdayListKeys({texts.reminderSolar, texts.reminderLunar});
    const bool failed = !keys;
    const bool found = keys && !keys->empty();
    if (failed) {
        // Not knowing is not "no birthday".
        showMessage(QStringLiteral("数据库连接失败！"), QStringLiteral("数据库连接失败"), MsgIcon::Warning);
        return;
    }
    if (found)
        openBirthdayReminderWindow(m_desk, this);
}

void MainWindow::openLunarCalendar() {
    // The table gets the installation's argument and the program directory when it is built.
    openLunarCalendarTable(installation().lunarTableArgument, programDirectory(), this);
}
