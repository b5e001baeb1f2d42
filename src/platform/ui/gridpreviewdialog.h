#pragma once
// The print preview of a grid: one page at a time, at the zoom chosen, with
// page and zoom controls; printing from it gives the pages and copies the
// print dialog asks for. Only the page on screen is painted, and the first
// page shows once its own rows are measured: the others are counted
// meanwhile, and the page controls follow.
#include <QDialog>
#include <QImage>
#include <QPrinter>

#include <memory>

class GridControl;
class GridPages;
class QLabel;
class QScrollArea;
class QSpinBox;

class GridPrintPreviewDialog final : public QDialog {
    Q_OBJECT
public:
    // Lays the grid out on the printer set up for it (setUpGridPrinter).
    GridPrintPreviewDialog(GridControl* grid, QWidget* parent = nullptr);
    ~GridPrintPreviewDialog() override;

    QPrinter* printer() { return &m_printer; }
    // Waits for the count when it is not known yet.
    int pageCount();
    // Whether the page count is known.
    bool isCounted() const;
    // From 1, as the page box shows it.
    int currentPage() const { return m_current + 1; }
    void setCurrentPage(int page);
    // The pages and copies the printer is set to now (printPages), without
    // asking; waits for the count.
    void print();
    // The printer dialog, bounded by the page count, then print().
    void askAndPrint();
    // The page's orientation; the grid is laid out again.
    void setOrientation(QPageLayout::Orientation orientation);

    enum class Zoom { WholePage, PageWidth, Factor };
    void setZoom(Zoom zoom, double factor = 1);
    // Pixels on screen per printer pixel.
    double scale() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut();
    void showCount();
    void showPage();
    void showLastPage();
    void zoomBy(double step);

    GridControl* m_grid;
    QPrinter m_printer{QPrinter::HighResolution};
    std::unique_ptr<GridPages> m_pages;
    int m_current = 0;
    int m_wanted = -1; // a page beyond those laid out while counting, or the last
    Zoom m_zoom = Zoom::WholePage;
    double m_factor = 1;
    QScrollArea* m_area = nullptr;
    QLabel* m_view = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_countLabel = nullptr;
};
