#pragma once
// Lists the members with their birthdays and finds those born on a picked
// solar or lunar day, or on the reminder day; resting the pointer on a
// selected row shows the member's card in a small window beside it.
#include "platform/formaccess.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QTimer;
class BirthdayListModel;
class FrontDesk;
class MemberBriefWindow;

namespace Ui {
class BirthdayQueryWindow;
}

class BirthdayQueryWindow : public QDialog {
    Q_OBJECT
public:
    explicit BirthdayQueryWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~BirthdayQueryWindow() override;

    void loadBirthdayList();
    void queryBirthdays();
    void showComingBirthdays();
    // Every tick of the hover timer: the brief window follows the pointer.
    void watchBirthdayHover();

    MemberBriefWindow* briefWindow() const;
    QLabel* balloonTip() const { return m_balloon; }
    QTimer* hoverTimer() const { return m_hover; }

private:
    template <class> friend struct FormAccess;
    Ui::BirthdayQueryWindow* ui;

    void refreshBirthdayList();
    void chooseCalendar();
    // The days a query looks for, one per calendar; the hidden labels show them.
    void setQueryDays(const QString& lunar, const QString& solar);
    void pickLunarDay(int index);
    void pickSolarDay(int index);
    // Shows the members born on one of birthdays in red; false when there
    // were none.
    bool showFoundMembers(const QStringList& birthdays);
    void showBalloonTip();
    void closeBrief();

    FrontDesk& m_desk;
    BirthdayListModel* m_members = nullptr;
    QTimer* m_hover = nullptr;
    QLabel* m_balloon = nullptr;
    QPointer<MemberBriefWindow> m_brief;
    QString m_lunarDay; // month and day without the year, as 生日 holds them
    QString m_solarDay;
};

// Opens the one birthday query, modally or not; while one is open, raises it.
void showBirthdayQueryWindow(FrontDesk& desk, QWidget* parent, bool modal);
