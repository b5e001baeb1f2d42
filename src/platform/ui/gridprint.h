#pragma once
// Printing of a grid: the title centred over the first page, then the rows,
// with the grid's column widths scaled to the page width. A header row 0 is
// repeated at the top of every further page; each page carries its number.
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class GridControl;
class QPainter;
class QPrinter;
class QWidget;

class GridPainter;
class QObject;
class RowSizing;

// The pages of a grid on a printer's page: the rows are measured and laid
// out when made, or the first page's at once and the others on threads of
// their own; a page is painted only when asked for, so that a grid of a
// million rows costs its row heights, not its pages.
class GridPages {
public:
    // The grid's print title and font (its own font when none is set);
    // every row laid out now.
    GridPages(const GridControl& grid, const QPrinter& printer);
    // Count::Later: the first page's rows are laid out now, the others'
    // heights measured on other threads, and the other pages follow on
    // this thread's event loop or at finishCount. The grid must not change
    // until the count is known.
    enum class Count { Now, Later };
    GridPages(const GridControl& grid, const QPrinter& printer, Count count);
    ~GridPages(); // stops a count under way
    GridPages(const GridPages&) = delete;
    GridPages& operator=(const GridPages&) = delete;

    // The pages laid out: every page once counted.
    int count() const;
    // Whether every page is laid out. Until then the pages laid out leave
    // out their footer, which tells the count.
    bool counted() const;
    // Waits for the count under way and lays out the other pages.
    void finishCount();
    // Runs once the count that was under way is known (after finishCount's work).
    void whenCounted(std::function<void()> counted);
    // Whether the pages are those of this printer's page and resolution.
    bool fit(const QPrinter& printer) const;
    // Page `page` (from 0) on a painter whose device has the printer's
    // resolution and page size: the printer itself, or a picture of it.
    void paint(QPainter* painter, int page) const;

private:
    std::unique_ptr<GridPainter> m_painter;
    std::unique_ptr<RowSizing> m_sizing; // of a count under way
    std::unique_ptr<QObject> m_context;  // of the count's end, on this thread
    std::function<void()> m_whenCounted;
    QPageLayout m_layout;
    int m_resolution = 0;
};

// Lays the grid out on the printer and prints it there as printPages does.
void paintGrid(QPrinter* printer, const GridControl& grid);
// The pages the printer is set to (its page range within the pages there
// are, its page order, its copies collated or not, unless the printer makes
// the copies itself) as one print job, once the pages are counted; pages
// that do not fit the printer are laid out anew. Each page keeps its own
// number and the whole count in its footer.
void printPages(QPrinter* printer, GridPages& pages, const GridControl& grid);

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
