/*
 * Implements the texts a table's grids share: day texts converted once for each distinct stored
 * text, the zero date's text, a cell's plain text, and the fixed messages of a back-office export.
 */
#include "platform/ui/gridtexts.h"

#include "platform/numbertext.h"
#include "platform/storeddate.h"
#include "platform/ui/gridcontrol.h"

#include <QDate>

const QString& DayTextCache::text(const QString& stored) {
    auto it = m_texts.find(stored);
    // A stored text not seen before is converted once and kept.
    if (it == m_texts.end())
        it = m_texts.insert(stored, dateText(storedDay(stored)));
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
