#pragma once
// Printing of a grid: the title centred over the first page, then the rows,
// with the grid's column widths scaled to the page width. A header row 0 is
// repeated at the top of every further page; each page carries its number.
#include <QPageLayout>
#include <QString>

#include <memory>

class GridControl;
class QPainter;
class QPrinter;
class QWidget;

class GridPainter;

// The pages of a grid on a printer's page: the rows are measured and laid
// out once, when made; a page is painted only when asked for, so that a
// grid of a million rows costs its row heights, not its pages.
class GridPages {
public:
    // The grid's print title and font (its own font when none is set).
    GridPages(const GridControl& grid, const QPrinter& printer);
    ~GridPages();
    GridPages(const GridPages&) = delete;
    GridPages& operator=(const GridPages&) = delete;

    int count() const;
    // Whether the pages are those of this printer's page and resolution.
    bool fit(const QPrinter& printer) const;
    // Page `page` (from 0) on a painter whose device has the printer's
    // resolution and page size: the printer itself, or a picture of it.
    void paint(QPainter* painter, int page) const;

private:
    std::unique_ptr<GridPainter> m_painter;
    QPageLayout m_layout;
    int m_resolution = 0;
};

// Paints the whole grid as one print job on the printer.
void paintGrid(QPrinter* printer, const GridControl& grid);
// Every page as one print job; pages that do not fit the printer are laid out anew.
void printPages(QPrinter* printer, const GridPages& pages, const GridControl& grid);

// A4 with 10 mm margins, across the page when the grid is wider than a
// portrait page; the job named after the print title.
void setUpGridPrinter(QPrinter* printer, const GridControl& grid);

// The grid's print preview with its current print settings, modal over parent;
// the user prints from it. Returns when it is closed.
void showGridPrintPreview(GridControl* grid, QWidget* parent);

// For tests: every text that may not fit one line is laid out in full, the
// reference that the measuring's shortcuts (characters' own advances, one
// layout for texts of alike characters, runs of digits) must match.
void setPrintLayoutOfEveryText(bool on);
// For tests: grids of this many rows and more are read and measured in
// parts on several threads at once (0: the usual length).
void setPrintPartsFrom(int rows);

// The "打印预览" buttons: sets the grid's print title and font, then shows its preview.
void printGridPreview(GridControl* grid, const QString& title,
                      const QString& fontName = QStringLiteral("宋体"), QWidget* parent = nullptr);
