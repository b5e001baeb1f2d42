#include "platform/ui/gridtexts.h"

#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/ui/gridcontrol.h"

#include <QDate>

namespace {

int digitsAt(const QString& text, int at, int count) {
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The day of a stored "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS", read at the
// fixed places of its digits; invalid for any other shape.
QDate isoDay(const QString& text) {
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return QDate();
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day);
}

} // namespace

const QString& DayTextCache::text(const QString& stored) {
    auto it = m_texts.find(stored);
    if (it == m_texts.end()) {
        // The stored shape is read directly; anything else as the database layer reads it.
        QDate day = isoDay(stored);
        if (!day.isValid())
            day = readStoredDate(stored.isNull() ? QVariant() : QVariant(stored)).date();
        it = m_texts.insert(stored, dateText(day));
    }
    return *it;
}

QString zeroDayText() {
    return dateText(zeroDate());
}

QString plainCellText(const GridControl& grid, int row, int column) {
    const GridCell& cell = grid.cell(row, column);
    return cell.isNumber ? numberText(cell.number) : cell.text;
}

SpreadsheetExportUse backOfficeExportUse(const QString& fileName) {
    return {fileName, QStringLiteral("会员信息成功保存到：\r\n"), QStringLiteral("导出会员信息")};
}
