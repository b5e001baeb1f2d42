/*
 * Reads stored days and times at fixed character places. digitsAt turns a run of ASCII digits into
 * a number, dayAtStart checks the dashes at 4 and 7, and timeAfterDay accepts only an exact
 * 19-character date-time.
 */
#include "platform/storeddate.h"

namespace {

// The number written by count digits at at; -1 when one is no digit.
int digitsAt(QStringView text, qsizetype at, int count) {
    int value = 0;
    // Callers check the length first; no bound is checked here.
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        // "2024-1a-05" stops here, so the month is -1 and the day invalid.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

QDate dayAtStart(QStringView text) {
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return QDate();
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    // "2023-02-30" passes the digit checks but gives an invalid date.
    return QDate(year, month, day); // invalid for a day that does not exist
}

QTime timeAfterDay(QStringView text) {
    if (text.size() != 19 || text[10] != u' ' || text[13] != u':' || text[16] != u':')
        return QTime();
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (hour < 0 || minute < 0 || second < 0)
        return QTime();
    // "2024-03-05 25:00:00" gives an invalid time, so the day keeps 00:00.
    return QTime(hour, minute, second);
}

} // namespace

StoredDate parseStoredDate(QStringView text) {
    text = text.trimmed();
    StoredDate out{dayAtStart(text), QTime(0, 0)};
    if (!out.day.isValid())
        return out;
    if (const QTime time = timeAfterDay(text); time.isValid())
        out.time = time;
    return out;
}

QDate storedDay(QStringView text) {
    return dayAtStart(text.trimmed());
}
