#pragma once
// Stored days and times ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss") read at the
// fixed places of their digits. Neither the text parser nor the local time
// zone is asked, as both cost a time-zone lookup per value and a list reads
// one value per row.
#include <QDate>
#include <QStringView>
#include <QTime>

struct StoredDate {
    QDate day;  // invalid when the text holds no stored day
    QTime time; // 00:00 unless the text is a whole date-time
};

// Blanks around the text are ignored. The day is the first ten characters;
// the time of day counts only when the text is exactly a stored date-time
// with a time that exists, otherwise the day starts at 00:00.
StoredDate parseStoredDate(QStringView text);
// The day alone; invalid when the text holds none.
QDate storedDay(QStringView text);
