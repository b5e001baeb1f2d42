#pragma once
// What the grids of one table share: the texts they are filled and totalled
// with, and what their exports are fixed by.
#include "platform/ui/spreadsheetexport.h"

#include <QHash>
#include <QString>

class GridControl;

// Day texts ("2010年1月5日") of stored days or date-times; NULL or unreadable
// text gives the zero date's text. A table's rows share few distinct days, so
// each stored text is converted once.
class DayTextCache {
public:
    const QString& text(const QString& stored);

private:
    QHash<QString, QString> m_texts;
};

// The zero date as a grid shows it: "1899年12月30日".
QString zeroDayText();

// A cell as its text is read back for a label: a number in plain decimal
// text ("30.5", "0", whatever the column shows), else the cell's text.
QString plainCellText(const GridControl& grid, int row, int column);

// The export of a back-office grid saved under the proposed name fileName.
SpreadsheetExportUse backOfficeExportUse(const QString& fileName);
