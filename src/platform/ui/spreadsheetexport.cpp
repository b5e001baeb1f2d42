#include "platform/ui/spreadsheetexport.h"

#include "platform/seams.h"
#include "platform/ui/gridcontrol.h"
#include "platform/xlswriter.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <vector>

namespace {

const XlsFont sheetFont{QStringLiteral("Garamond"), 14, false};

// One cell's value for the sheet.
struct SheetValue {
    QString text;
    double number = 0;
    bool isNumber = false;
};

// Writes rows x columns cells taken from valueAt into a new workbook saved at
// path; false when a cell or the file could not be written.
template <class ValueAt> bool writeWorkbook(int rows, int columns, ValueAt valueAt, const QString& path) {
    XlsWorkbook book;
    std::vector<QString> letters(size_t(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c)
        letters[size_t(c)] = excelColumnName(c + 1);
    for (int r = 0; r < rows; ++r) {
        const QString rowNumber = QString::number(r + 1);
        for (int c = 0; c < columns; ++c) {
            // The cell's name: column letters, then the row number ("A1", "P4").
            const QString name = letters[size_t(c)] + rowNumber;
            const SheetValue v = valueAt(r, c);
            const bool written = v.isNumber ? book.setNumber(name, v.number) : book.setText(name, v.text);
            if (!written || !book.setFont(name, sheetFont))
                return false;
        }
    }
    book.autoFitColumns();
    return book.save(path);
}

QString messageText(const SpreadsheetExportUse& use, const QString& path) {
    QString lead = use.successText;
    lead.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lead + path;
}

template <class ValueAt>
void exportCells(int rows, int columns, ValueAt valueAt, const SpreadsheetExportUse& use) {
    // Refused before the user picks a name: nothing of it could be saved.
    if (!XlsWorkbook::fits(rows, columns)) {
        showMessage(SpreadsheetExportText::tooLarge, use.failureTitle);
        return;
    }
    const QString path =
        fileDialogs().saveFileName(QStringLiteral("另存为"), use.defaultFileName + QStringLiteral(".xls"),
                                   SpreadsheetExportText::filter);
    if (path.isEmpty())
        return;
    if (!writeWorkbook(rows, columns, valueAt, path)) {
        showMessage(SpreadsheetExportText::saveFailed, use.failureTitle);
        return;
    }
    showMessage(messageText(use, path), SpreadsheetExportText::savedTitle);
}

} // namespace

void exportGridToSpreadsheet(const GridControl& grid, const SpreadsheetExportUse& use) {
    exportCells(
        grid.rowCount(), grid.columnCount(),
        [&grid](int r, int c) {
            const GridCell& cell = grid.cell(r, c);
            return SheetValue{cell.text, cell.number, cell.isNumber};
        },
        use);
}

void exportListToSpreadsheet(const QAbstractItemModel& list, const SpreadsheetExportUse& use) {
    exportCells(
        list.rowCount(), list.columnCount(),
        [&list](int r, int c) { return SheetValue{list.data(list.index(r, c), Qt::DisplayRole).toString()}; },
        use);
}
