#pragma once
// The card desk with the sidebar itself in front of it, for what the main
// window shows of the member windows: its buttons, its member list and the
// birthday step of start-up.
#include "../members/birthdaydesk.h"
#include "app/application.h"
#include "app/mainwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

class SidebarDesk : public CardRecords {
public:
    SidebarDesk() : main(app.window()) {
        m_ok = dir.isValid() && main.desk().openDatabaseObjects();
        main.desk().setCurrentOperator(QStringLiteral("前台服务员"));
    }
    bool isValid() const { return m_ok; }

    SqlConnection& db() override { return *main.desk().connection(); }

    // Card numbers of the main window's member list, top to bottom.
    QStringList mainListNumbers() {
        QStringList numbers;
        const int rows =
            control<QTableView>(&main, QStringLiteral("超级列表框载入会员数据"))->model()->rowCount();
        for (int row = 0; row < rows; ++row)
            numbers << main.memberListText(row, 1);
        return numbers;
    }

    TestProgramDir dir;
    MessageRecorder boxes;
    FakeClock clock;
    Application app;
    MainWindow& main; // the application's

private:
    bool m_ok = false;
};

class SidebarBirthdayDesk : public WithBirthdays<SidebarDesk> {
public:
    // Start-up's birthday step with the reminder days as the setting gave them.
    void runReminder(const QDate& day, const QString& days = QString()) {
        setToday(day);
        main.runBirthdayReminder(reminderDaysFromSetting(days));
    }
    QString field(const QString& name) {
        if (auto* edit = control<QLineEdit>(&main, name))
            return edit->text();
        if (auto* label = control<QLabel>(&main, name))
            return label->text();
        return control<QAbstractButton>(&main, name)->text();
    }
};
