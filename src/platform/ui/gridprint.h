#pragma once
// Printing of a grid: the title centred over the first page, then the rows,
// with the grid's column widths scaled to the page width. A header row 0 is
// repeated at the top of every further page; each page carries its number.
#include <QString>

class GridControl;
class QPrinter;
class QWidget;

// Paints the whole grid as one print job on the printer, under the grid's
// print title and in its print font (the grid's own font when none is set).
void paintGrid(QPrinter* printer, const GridControl& grid);

// The grid's print preview with its current print settings, modal over parent;
// the user prints from it. Returns when it is closed.
void showGridPrintPreview(GridControl* grid, QWidget* parent);

// The "打印预览" buttons: sets the grid's print title and font, then shows its preview.
void printGridPreview(GridControl* grid, const QString& title,
                      const QString& fontName = QStringLiteral("宋体"), QWidget* parent = nullptr);
