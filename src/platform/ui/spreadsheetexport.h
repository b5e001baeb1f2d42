#pragma once
// The "导出EXCEL " of every grid and list: the cells as they stand, header and
// totals rows included, into an .xls workbook under a name the user picks.
// Text stays text and a number stays a number; every cell is Garamond 14, not
// bold, and the columns are fitted to their contents. The outcome is told in
// a message box; nothing is returned.
#include <QString>

class GridControl;
class QAbstractItemModel;

// What one button's export is fixed by.
struct SpreadsheetExportUse {
    QString defaultFileName; // proposed in the save dialog; ".xls" is added
    QString successText;     // put before the saved path; its line break may be CR LF
    QString failureTitle;    // title of the refusal and failure messages
};

// Grid row r, column c (both from 0) becomes the cell excelColumnName(c + 1)
// followed by r + 1. A cancelled dialog does nothing and shows nothing; an
// existing file is replaced without a question.
void exportGridToSpreadsheet(const GridControl& grid, const SpreadsheetExportUse& use);

// The same for a list: its rows and columns as the model counts them, each
// cell the item's display text. Column headings are not written, so the first
// item lands in sheet row 1.
void exportListToSpreadsheet(const QAbstractItemModel& list, const SpreadsheetExportUse& use);

// Messages of the export.
namespace SpreadsheetExportText {
inline const QString savedTitle = QStringLiteral("数据保存");
inline const QString tooLarge = QStringLiteral("数据量超过Excel文件上限，无法导出");
inline const QString saveFailed = QStringLiteral("文件保存失败！请检查保存路径及磁盘空间");
inline const QString filter = QStringLiteral("*.xls|*.xls|*.*|*.*");
} // namespace SpreadsheetExportText
