#include "platform/lunar.h"

#include "platform/numbertext.h"

#include <QDateTime>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>
#include <mutex>

namespace {

// The chinese calendar counts years from 2637 BCE.
constexpr int chineseEpochOffset = 2637;

class LunarCalendar {
public:
    LunarCalendar() {
        UErrorCode err = U_ZERO_ERROR;
        // The calendar's own zone only maps the instant to a day; month starts
        // are computed by ICU for China's time whatever zone is given here.
        m_calendar.reset(icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Etc/UTC"),
                                                       icu::Locale("zh_CN@calendar=chinese"), err));
        if (U_FAILURE(err) || !m_calendar || qstrcmp(m_calendar->getType(), "chinese") != 0)
            qFatal("chinese calendar unavailable");
    }

    LunarDate convert(const QDate& date) {
        const QDate day = date.isValid() ? date : zeroDate();
        const QDateTime noon(day, QTime(12, 0), Qt::UTC);
        std::lock_guard guard(m_lock);
        UErrorCode err = U_ZERO_ERROR;
        m_calendar->setTime(UDate(noon.toMSecsSinceEpoch()), err);
        LunarDate lunar;
        lunar.year = m_calendar->get(UCAL_EXTENDED_YEAR, err) - chineseEpochOffset;
        lunar.month = m_calendar->get(UCAL_MONTH, err) + 1;
        lunar.day = m_calendar->get(UCAL_DATE, err);
        lunar.leapMonth = m_calendar->get(UCAL_IS_LEAP_MONTH, err) != 0;
        if (U_FAILURE(err))
            return {};
        return lunar;
    }

private:
    std::mutex m_lock;
    std::unique_ptr<icu::Calendar> m_calendar;
};

LunarCalendar& calendar() {
    static LunarCalendar c;
    return c;
}

} // namespace

LunarDate solarToLunar(const QDate& date) {
    return calendar().convert(date);
}

const QStringList& lunarMonthNames() {
    static const QStringList names{QStringLiteral("正月"), QStringLiteral("二月"), QStringLiteral("三月"),
                                   QStringLiteral("四月"), QStringLiteral("五月"), QStringLiteral("六月"),
                                   QStringLiteral("七月"), QStringLiteral("八月"), QStringLiteral("九月"),
                                   QStringLiteral("十月"), QStringLiteral("冬月"), QStringLiteral("腊月")};
    return names;
}

const QStringList& lunarDayNames() {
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
    return lunarMonthName(month) + lunarDayName(day);
}

QString lunarDateText(const QDate& date) {
    const LunarDate lunar = solarToLunar(date);
    return lunarDateText(lunar.month, lunar.day);
}

QString solarDateText(int month, int day) {
    return (month >= 1 && month <= 12 ? solarMonthNames().at(month - 1) : QString()) +
           (day >= 1 && day <= 31 ? solarDayNames().at(day - 1) : QString());
}

QString solarDateText(const QDate& date) {
    const QDate d = date.isValid() ? date : zeroDate();
    return solarDateText(d.month(), d.day());
}
