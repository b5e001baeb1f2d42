#pragma once
// Chinese lunar dates and the birthday texts, stored without a year.
#include <QDate>
#include <QString>
#include <QStringList>

struct LunarDate {
    int year = 0;  // the Gregorian year in which this lunar year begins
    int month = 0; // 1..12
    int day = 0;   // 1..30
    bool leapMonth = false;
};

// The lunar date of a civil day, from the program's own table of lunar months
// for China's time. The table runs from 1899-12-03 (冬月 of lunar year 1899, so
// that the zero date converts) to 2100-02-08, the last day of lunar year 2099;
// any other day gives the LunarDate with every field 0 (month and day out of
// range, so its texts are empty). An invalid date converts as the zero date.
LunarDate solarToLunar(const QDate& date);

// 正月, 二月 ... 十月, 冬月, 腊月; empty outside 1..12.
QString lunarMonthName(int month);
// 初一 ... 初十, 十一 ... 十九, 廿十, 廿一 ... 廿九, 三十; empty outside 1..30.
QString lunarDayName(int day);

// Month name followed by day name, no separator (正月初五); a part out of
// range is left out. The date form converts first; a leap month is named as
// the ordinary month of its number.
QString lunarDateText(int month, int day);
QString lunarDateText(const QDate& date);

// "1月5日", no leading zeros; a part out of range is left out.
QString solarDateText(int month, int day);
QString solarDateText(const QDate& date);

// The items of the birthday drop-down lists, in order.
const QStringList& solarMonthNames(); // 1月 .. 12月
const QStringList& solarDayNames();   // 1日 .. 31日
const QStringList& lunarMonthNames(); // 12 names
const QStringList& lunarDayNames();   // 30 names
