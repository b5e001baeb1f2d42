/*
 * Converts civil dates to Chinese lunar dates from a compiled-in table of lunar years 1900 to
 * 2099, and names months and days for the birthday lists. julianDay turns civil dates into day
 * numbers, and kNewYears holds each lunar New Year's day number. solarToLunar binary-searches
 * kNewYears and then walks the month lengths of the year it finds. Two hand-placed months of 1899
 * extend the range back to the zero date, and the table's consistency is checked at compile time.
 */
#include "platform/lunar.h"

#include "platform/numbertext.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// One lunar year: its New Year as a day of the Gregorian year (32 and later
// fall in February), the number of its leap month (0: none) and the lengths of
// its 12 or 13 months in order, the leap month right after the ordinary month
// of its number: bit i set when the (i+1)-th month has 30 days, else 29.
struct LunarYear {
    // Day of the Gregorian year, where 1 is January 1, so 33 is February 2.
    quint8 newYear;
    // 0 when the year has no leap month; otherwise the number of the ordinary month it follows, at
    // most 12.
    quint8 leapMonth;
    // Bit i gives the length of month index i: with 0x0005, indices 0 and 2 have 30 days and the
    // rest have 29.
    quint16 longMonths;
};

constexpr int kFirstYear = 1900;

// Lunar years 1900 to 2099 as the table-based Debian utility `lunar` gives
// them (1900-2049) and the lunardate library beyond it (2050-2099); both keep
// a month starting on the Beijing day of its new moon even minutes before
// midnight, where ICU's chinese calendar is a day late.
// clang-format off
constexpr LunarYear kYears[] = {
    /* 1900 */ {31, 8, 0x16d2}, {50, 0, 0x0752}, {39, 0, 0x0ea5}, {29, 5, 0x164a}, {47, 0, 0x064b},
    /* 1905 */ {35, 0, 0x0a9b}, {25, 4, 0x1556}, {44, 0, 0x056a}, {33, 0, 0x0b59}, {22, 2, 0x1752},
    /* 1910 */ {41, 0, 0x0752}, {30, 6, 0x1b25}, {49, 0, 0x0b25}, {37, 0, 0x0a4b}, {26, 5, 0x14ab},
    /* 1915 */ {45, 0, 0x02ad}, {34, 0, 0x056b}, {23, 2, 0x0b69}, {42, 0, 0x0da9}, {32, 7, 0x1d92},
    /* 1920 */ {51, 0, 0x0e92}, {39, 0, 0x0d25}, {28, 5, 0x1a4d}, {47, 0, 0x0a56}, {36, 0, 0x02b6},
    /* 1925 */ {24, 4, 0x15b5}, {44, 0, 0x06d4}, {33, 0, 0x0ea9}, {23, 2, 0x1e92}, {41, 0, 0x0e92},
    /* 1930 */ {30, 6, 0x0d26}, {48, 0, 0x052b}, {37, 0, 0x0a57}, {26, 5, 0x12d6}, {45, 0, 0x0b5a},
    /* 1935 */ {35, 0, 0x06d4}, {24, 3, 0x0ec9}, {42, 0, 0x0749}, {31, 7, 0x1693}, {50, 0, 0x0a93},
    /* 1940 */ {39, 0, 0x052b}, {27, 6, 0x0a5b}, {46, 0, 0x0aad}, {36, 0, 0x056a}, {25, 4, 0x1b55},
    /* 1945 */ {44, 0, 0x0ba4}, {33, 0, 0x0b49}, {22, 2, 0x1a93}, {41, 0, 0x0a95}, {29, 7, 0x152d},
    /* 1950 */ {48, 0, 0x0536}, {37, 0, 0x0aad}, {27, 5, 0x15aa}, {45, 0, 0x05b2}, {34, 0, 0x0ba5},
    /* 1955 */ {24, 3, 0x1d4a}, {43, 0, 0x0b4a}, {31, 8, 0x0a95}, {49, 0, 0x0a97}, {39, 0, 0x0556},
    /* 1960 */ {28, 6, 0x0ab5}, {46, 0, 0x0ad5}, {36, 0, 0x06d2}, {25, 4, 0x0ea5}, {44, 0, 0x0ea5},
    /* 1965 */ {33, 0, 0x064a}, {21, 3, 0x0c97}, {40, 0, 0x0a9b}, {30, 7, 0x155a}, {48, 0, 0x056a},
    /* 1970 */ {37, 0, 0x0b69}, {27, 5, 0x1752}, {46, 0, 0x0b52}, {34, 0, 0x0b25}, {23, 4, 0x164b},
    /* 1975 */ {42, 0, 0x0a4b}, {31, 8, 0x14ab}, {49, 0, 0x02ad}, {38, 0, 0x05ad}, {28, 6, 0x0b69},
    /* 1980 */ {47, 0, 0x0da9}, {36, 0, 0x0d92}, {25, 4, 0x1d25}, {44, 0, 0x0d25}, {33, 10, 0x1a4d},
    /* 1985 */ {51, 0, 0x0a56}, {40, 0, 0x02b6}, {29, 6, 0x05b5}, {48, 0, 0x06d5}, {37, 0, 0x0ea9},
    /* 1990 */ {27, 5, 0x1e92}, {46, 0, 0x0e92}, {35, 0, 0x0d26}, {23, 3, 0x0a56}, {41, 0, 0x0a57},
    /* 1995 */ {31, 8, 0x14d6}, {50, 0, 0x035a}, {38, 0, 0x06d5}, {28, 5, 0x16c9}, {47, 0, 0x0749},
    /* 2000 */ {36, 0, 0x0693}, {24, 4, 0x152b}, {43, 0, 0x052b}, {32, 0, 0x0a5b}, {22, 2, 0x155a},
    /* 2005 */ {40, 0, 0x056a}, {29, 7, 0x1b55}, {49, 0, 0x0ba4}, {38, 0, 0x0b49}, {26, 5, 0x1a93},
    /* 2010 */ {45, 0, 0x0a95}, {34, 0, 0x052d}, {23, 4, 0x0aad}, {41, 0, 0x0ab5}, {31, 9, 0x15aa},
    /* 2015 */ {50, 0, 0x05d2}, {39, 0, 0x0da5}, {28, 6, 0x1d4a}, {47, 0, 0x0d4a}, {36, 0, 0x0c95},
    /* 2020 */ {25, 4, 0x152e}, {43, 0, 0x0556}, {32, 0, 0x0ab5}, {22, 2, 0x15b2}, {41, 0, 0x06d2},
    /* 2025 */ {29, 6, 0x0ea5}, {48, 0, 0x0725}, {37, 0, 0x064b}, {26, 5, 0x0c97}, {44, 0, 0x0cab},
    /* 2030 */ {34, 0, 0x055a}, {23, 3, 0x0ad6}, {42, 0, 0x0b69}, {31, 11, 0x1752}, {50, 0, 0x0b52},
    /* 2035 */ {39, 0, 0x0b25}, {28, 6, 0x1a4b}, {46, 0, 0x0a4b}, {35, 0, 0x04ab}, {24, 5, 0x055b},
    /* 2040 */ {43, 0, 0x05ad}, {32, 0, 0x0b6a}, {22, 2, 0x1b52}, {41, 0, 0x0d92}, {30, 7, 0x1d25},
    /* 2045 */ {48, 0, 0x0d25}, {37, 0, 0x0a55}, {26, 5, 0x14ad}, {45, 0, 0x04b6}, {33, 0, 0x05b5},
    /* 2050 */ {23, 3, 0x0daa}, {42, 0, 0x0ec9}, {32, 8, 0x1e92}, {50, 0, 0x0e92}, {39, 0, 0x0d26},
    /* 2055 */ {28, 6, 0x0a56}, {46, 0, 0x0a57}, {35, 0, 0x0556}, {24, 4, 0x06d5}, {43, 0, 0x0755},
    /* 2060 */ {33, 0, 0x0749}, {21, 3, 0x0e93}, {40, 0, 0x0693}, {29, 7, 0x152b}, {48, 0, 0x052b},
    /* 2065 */ {36, 0, 0x0a5b}, {26, 5, 0x155a}, {45, 0, 0x056a}, {34, 0, 0x0b65}, {23, 4, 0x174a},
    /* 2070 */ {42, 0, 0x0b4a}, {31, 8, 0x1a95}, {50, 0, 0x0a95}, {38, 0, 0x052d}, {27, 6, 0x0aad},
    /* 2075 */ {46, 0, 0x0ab5}, {36, 0, 0x05aa}, {24, 4, 0x0ba5}, {43, 0, 0x0da5}, {33, 0, 0x0d4a},
    /* 2080 */ {22, 3, 0x1c95}, {40, 0, 0x0c96}, {29, 7, 0x194e}, {48, 0, 0x0556}, {37, 0, 0x0ab5},
    /* 2085 */ {26, 5, 0x15b2}, {45, 0, 0x06d2}, {34, 0, 0x0ea5}, {24, 4, 0x0e4a}, {41, 0, 0x068b},
    /* 2090 */ {30, 8, 0x0c97}, {49, 0, 0x04ab}, {38, 0, 0x055b}, {27, 6, 0x0ad6}, {46, 0, 0x0b6a},
    /* 2095 */ {36, 0, 0x0752}, {25, 4, 0x1725}, {43, 0, 0x0b45}, {32, 0, 0x0a8b}, {21, 2, 0x149b},
};
// clang-format on
constexpr int kYearCount = int(std::size(kYears));

constexpr qint64 julianDay(int year, int month, int day) {
    // Days from civil (proleptic Gregorian), shifted to the Julian day number.
    year -= month <= 2;
    // Rounds the 400-year era toward negative infinity, so negative years land in the era below.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    // Counts days from March 1, so February's leap day falls at the end of the counted year;
    // (153*m+2)/5 spreads the alternating 31- and 30-day lengths.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 146097 days make one 400-year era, 719468 moves day 0 to 1970-01-01, and 2440588 is that
    // day's Julian day number; for example, 1900-01-01 gives 2415021.
    return qint64(era) * 146097 + dayOfEra - 719468 + 2440588;
}

constexpr int monthCount(const LunarYear& year) {
    return year.leapMonth ? 13 : 12;
}

// The index counts months in table order with the leap month included, so with leapMonth 4, index
// 4 is the leap month.
constexpr int monthLength(const LunarYear& year, int index) {
    return 29 + (year.longMonths >> index & 1);
}

// Sums 12 or 13 month lengths; twelve months with six long ones give 6*30 + 6*29 = 354.
constexpr int yearLength(const LunarYear& year) {
    int days = 0;
    for (int i = 0; i < monthCount(year); ++i)
        days += monthLength(year, i);
    return days;
}

// Built at compile time: each entry is January 1 of the Gregorian year plus newYear - 1. The
// entries rise strictly, which the binary search in solarToLunar relies on.
constexpr std::array<qint64, kYearCount> kNewYears = [] {
    std::array<qint64, kYearCount> days{};
    for (int i = 0; i < kYearCount; ++i)
        days[i] = julianDay(kFirstYear + i, 1, 1) + kYears[i].newYear - 1;
    return days;
}();

// Every year must end where the next one begins.
constexpr bool tableIsConsistent() {
    // Rejects a leap month above 12, a long-month bit beyond the month count, and any year whose
    // length does not reach the next New Year exactly.
    for (int i = 0; i < kYearCount; ++i) {
        const LunarYear& year = kYears[i];
        if (year.leapMonth > 12 || year.longMonths >> monthCount(year) != 0)
            return false;
        if (i + 1 < kYearCount && kNewYears[i] + yearLength(year) != kNewYears[i + 1])
            return false;
    }
    return true;
}
// A table edit that breaks either rule fails the build instead of shifting every later date.
static_assert(tableIsConsistent(), "lunar year table out of step");

// The last two months of lunar year 1899, so that the zero date converts:
// 冬月 from 1899-12-03 (29 days), 腊月 from 1900-01-01 (30 days).
constexpr qint64 kEleventhMonth1899 = julianDay(1899, 12, 3);
// Both months are set by hand because the table starts with lunar year 1900; the static_assert
// ties the 30-day twelfth month to the table's first New Year.
constexpr qint64 kTwelfthMonth1899 = julianDay(1900, 1, 1);
static_assert(kTwelfthMonth1899 + 30 == kNewYears[0]);

// One past the last day of the table, so solarToLunar rejects any day >= kTableEnd.
constexpr qint64 kTableEnd = kNewYears[kYearCount - 1] + yearLength(kYears[kYearCount - 1]);

} // namespace

LunarDate solarToLunar(const QDate& date) {
    // An invalid date becomes 1899-12-30, which is day 28 of 冬月 1899 (27 days after 1899-12-03).
    const qint64 day = (date.isValid() ? date : zeroDate()).toJulianDay();
    LunarDate lunar;
    // For an out-of-range day all fields stay 0, so the text functions give empty strings.
    if (day < kEleventhMonth1899 || day >= kTableEnd)
        return lunar;
    // Before the table's first New Year, only the two hand-placed months of 1899 can hold the day.
    if (day < kNewYears[0]) {
        const bool twelfth = day >= kTwelfthMonth1899;
        lunar.year = kFirstYear - 1;
        lunar.month = twelfth ? 12 : 11;
        lunar.day = int(day - (twelfth ? kTwelfthMonth1899 : kEleventhMonth1899)) + 1;
        return lunar;
    }
    // upper_bound finds the first New Year after the day, and the entry before it is the lunar
    // year containing the day; the index is never -1 because day >= kNewYears[0] here.
    const int index = int(std::upper_bound(kNewYears.begin(), kNewYears.end(), day) - kNewYears.begin()) - 1;
    const LunarYear& year = kYears[index];
    int offset = int(day - kNewYears[index]);
    int i = 0;
    // Ends within the year, since day < kTableEnd and each year ends exactly where the next
    // begins.
    while (offset >= monthLength(year, i))
        offset -= monthLength(year, i++);
    // With leapMonth 4, index 3 is month 4, index 4 is leap month 4 and index 5 is month 5, so
    // indices at or past the leap month shift down by one.
    const bool pastLeap = year.leapMonth != 0 && i >= year.leapMonth;
    lunar.year = kFirstYear + index;
    lunar.month = pastLeap ? i : i + 1;
    lunar.day = offset + 1;
    lunar.leapMonth = year.leapMonth != 0 && i == year.leapMonth;
    return lunar;
}

const QStringList& lunarMonthNames() {
    static const QStringList names{QStringLiteral("正月"), QStringLiteral("二月"), QStringLiteral("三月"),
                                   QStringLiteral("四月"), QStringLiteral("五月"), QStringLiteral("六月"),
                                   QStringLiteral("七月"), QStringLiteral("八月"), QStringLiteral("九月"),
                                   QStringLiteral("十月"), QStringLiteral("冬月"), QStringLiteral("腊月")};
    return names;
}

const QStringList& lunarDayNames() {
    // Thirty names at index day - 1: 初 for days 1 to 10, 十 for 11 to 19, 廿 for 20 to 29, then 三十.
    static const QStringList names = [] {
        const QString digits = QStringLiteral("一二三四五六七八九");
        QStringList n;
        for (int d = 1; d <= 9; ++d)
            n << QStringLiteral("初") + digits[d - 1];
        n << QStringLiteral("初十");
        for (int d = 1; d <= 9; ++d)
            n << QStringLiteral("十") + digits[d - 1];
        n << QStringLiteral("廿十"); // the stored form of the 20th, not 二十
        for (int d = 1; d <= 9; ++d)
            n << QStringLiteral("廿") + digits[d - 1];
        n << QStringLiteral("三十");
        return n;
    }();
    return names;
}

const QStringList& solarMonthNames() {
    static const QStringList names = [] {
        QStringList n;
        for (int m = 1; m <= 12; ++m)
            n << QString::number(m) + QStringLiteral("月");
        return n;
    }();
    return names;
}

const QStringList& solarDayNames() {
    static const QStringList names = [] {
        QStringList n;
        for (int d = 1; d <= 31; ++d)
            n << QString::number(d) + QStringLiteral("日");
        return n;
    }();
    return names;
}

QString lunarMonthName(int month) {
    return month >= 1 && month <= 12 ? lunarMonthNames().at(month - 1) : QString();
}

QString lunarDayName(int day) {
    return day >= 1 && day <= 30 ? lunarDayNames().at(day - 1) : QString();
}

QString lunarDateText(int month, int day) {
    // An out-of-range part adds an empty string, so lunarDateText(0, 5) is just "初五".
    return lunarMonthName(month) + lunarDayName(day);
}

QString lunarDateText(const QDate& date) {
    // A date outside the table gives month and day 0, and so an empty string.
    const LunarDate lunar = solarToLunar(date);
    return lunarDateText(lunar.month, lunar.day);
}

QString solarDateText(int month, int day) {
    return (month >= 1 && month <= 12 ? solarMonthNames().at(month - 1) : QString()) +
           (day >= 1 && day <= 31 ? solarDayNames().at(day - 1) : QString());
}

QString solarDateText(const QDate& date) {
    // An invalid date shows the zero date's "12月30日".
    const QDate d = date.isValid() ? date : zeroDate();
    return solarDateText(d.month(), d.day());
}
