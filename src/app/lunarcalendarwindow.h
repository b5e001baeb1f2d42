#pragma once
// The lunar calendar table behind the sidebar's lunar-date button: one month
// as weeks, each day with its solar day number and its lunar day name (the
// lunar month's name on its first day), today marked.
#include "platform/formaccess.h"

#include <QDate>
#include <QString>
#include <QWidget>

namespace Ui {
class LunarCalendarWindow;
}

class LunarCalendarWindow : public QWidget {
    Q_OBJECT
public:
    // argument and programDir are what the installation hands the table;
    // the month shown first is the clock's.
    LunarCalendarWindow(int argument, const QString& programDir, QWidget* parent = nullptr);
    ~LunarCalendarWindow() override;

    void showMonth(int year, int month);
    void showPreviousMonth();
    void showNextMonth();
    QDate shownMonth() const { return m_month; } // its first day

    int argument() const { return m_argument; }
    QString programDirectory() const { return m_programDir; }

private:
    template <class> friend struct FormAccess;
    Ui::LunarCalendarWindow* ui;

    QDate m_month;
    int m_argument = 0;
    QString m_programDir;
};

// Opens the one lunar calendar table without making it modal, or raises the
// one already open.
LunarCalendarWindow* openLunarCalendarTable(int argument, const QString& programDir, QWidget* parent);
