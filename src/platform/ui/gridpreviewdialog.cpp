/*
 * Shows a grid's print layout page by page before printing. A GridPages object lays out the pages
 * and may finish counting them later. layOut rebuilds it whenever the printer's page settings
 * change, and its count callback updates the page box and count label and moves to any page asked
 * for before the count was known (m_wanted). showPage paints the current page into an image at
 * printer resolution, scaled to the zoom. Toolbar actions and keys all go through setCurrentPage,
 * showLastPage, zoomBy and setZoom, and printing uses the same layout the preview shows.
 */
#include "platform/ui/gridpreviewdialog.h"

#include "platform/memoryreturn.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridprint.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Subtracted on both sides of each viewport dimension when fitting the page.
constexpr int kPageGap = 12;       // around the page on screen
// Zooming in from factor 1 gives 1.25; zooming out gives 0.8.
constexpr double kZoomStep = 1.25; // per 放大 / 缩小
// setZoom clamps every factor to this range.
constexpr double kSmallestFactor = 0.1;
constexpr double kLargestFactor = 8;

} // namespace

GridPrintPreviewDialog::GridPrintPreviewDialog(GridControl* grid, QWidget* parent)
    : QDialog(parent), m_grid(grid) {
    setWindowTitle(QStringLiteral("打印预览"));
    setUpGridPrinter(&m_printer, *grid);

    auto* bar = new QToolBar(this);
    // Adds a toolbar action whose slot may be a lambda or a member function.
    const auto action = [this, bar](const QString& text, auto slot) {
        QAction* a = bar->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    action(QStringLiteral("首页"), [this] { setCurrentPage(1); });
    action(QStringLiteral("上一页"), [this] { setCurrentPage(currentPage() - 1); });
    m_pageBox = new QSpinBox(bar);
    // A typed page number takes effect when it is committed, not at each digit.
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    m_countLabel = new QLabel(bar);
    m_countLabel->setContentsMargins(4, 0, 8, 0);
    bar->addWidget(m_countLabel);
    action(QStringLiteral("下一页"), [this] { setCurrentPage(currentPage() + 1); });
    action(QStringLiteral("末页"), [this] { showLastPage(); });
    bar->addSeparator();
    action(QStringLiteral("缩小"), [this] { zoomBy(1 / kZoomStep); });
    action(QStringLiteral("放大"), [this] { zoomBy(kZoomStep); });
    action(QStringLiteral("适合页面"), [this] { setZoom(Zoom::WholePage); });
    action(QStringLiteral("适合宽度"), [this] { setZoom(Zoom::PageWidth); });
    bar->addSeparator();
    action(QStringLiteral("纵向"), [this] { setOrientation(QPageLayout::Portrait); });
    action(QStringLiteral("横向"), [this] { setOrientation(QPageLayout::Landscape); });
    action(QStringLiteral("页面设置"), [this] {
        QPageSetupDialog setup(&m_printer, this);
        // Page size and margins move the page breaks, so the pages are laid out again.
        if (setup.exec() == QDialog::Accepted)
            layOut();
    });
    bar->addSeparator();
    action(QStringLiteral("打印"), &GridPrintPreviewDialog::askAndPrint);
    action(QStringLiteral("关闭"), &QDialog::reject);

    // Holds the painted page; its one-pixel box frame is why showPage adds 2 to the image size.
    m_view = new QLabel;
    m_view->setFrameShape(QFrame::Box);
    m_view->setLineWidth(1);
    m_area = new QScrollArea(this);
    m_area->setWidget(m_view);
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setBackgroundRole(QPalette::Dark);
    // The label keeps the image's size, so a large page scrolls instead of shrinking.
    m_area->setWidgetResizable(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_area, 1);

    // Changes the code makes to the box itself are blocked, so they never loop back into
    // setCurrentPage.
    connect(m_pageBox, &QSpinBox::valueChanged, this, &GridPrintPreviewDialog::setCurrentPage);
    resize(960, 720);
    // Comes last because scale() reads the scroll area's viewport.
    layOut();
}

// A count under way stops; a long grid's layout goes, and the memory back
// to the system.
GridPrintPreviewDialog::~GridPrintPreviewDialog() {
    // The layout is freed before the memory is handed back.
    m_pages.reset();
    giveFreedMemoryBack();
}

int GridPrintPreviewDialog::pageCount() {
    if (!m_pages)
        return 0;
    // Waits for the count, so the last page and the print dialog get the full count; isCounted
    // only asks.
    m_pages->finishCount();
    return m_pages->count();
}

bool GridPrintPreviewDialog::isCounted() const {
    return m_pages && m_pages->counted();
}

void GridPrintPreviewDialog::layOut() {
    // Freed before the new layout is built, so the two never exist together.
    m_pages.reset(); // the old layout's memory goes first
    m_pages = std::make_unique<GridPages>(*m_grid, m_printer, GridPages::Count::Later);
    m_pages->whenCounted([this] {
        showCount();
        if (m_wanted >= 0)
            m_current = std::clamp(m_wanted, 0, std::max(m_pages->count() - 1, 0));
        m_wanted = -1;
        showPage(); // with its footer now
    });
    showCount();
    const int known = std::max(m_pages->count() - 1, 0);
    // Example: current index 7 with only 3 pages laid out so far shows index 2 and keeps 7 wanted
    // until the count arrives.
    if (!m_pages->counted() && m_current > known)
        m_wanted = m_current;
    m_current = std::clamp(m_current, 0, known);
    showPage();
}

// Until the count is known the page box goes as far as the pages laid out
// and the label says nothing.
void GridPrintPreviewDialog::showCount() {
    // Blocks the value change that setRange may cause, so it does not call setCurrentPage.
    const QSignalBlocker quiet(m_pageBox);
    // At least 1, so an empty layout still gives the valid range 1..1.
    m_pageBox->setRange(1, std::max(m_pages->count(), 1));
    m_countLabel->setText(m_pages->counted() ? QStringLiteral("共 %1 页").arg(m_pages->count()) : QString());
}

void GridPrintPreviewDialog::setCurrentPage(int page) {
    m_wanted = -1;
    // page is 1-based and clamped: 0 gives index 0, and 9 with 5 pages gives index 4.
    const int index = std::clamp(page, 1, std::max(m_pages->count(), 1)) - 1;
    // The same page is skipped only if something is already shown, so the first call always
    // paints.
    if (index == m_current && !m_view->pixmap().isNull())
        return;
    m_current = index;
    showPage();
}

// While the pages are counted, the end of the count shows the last page
// (it paints the page shown anyway), and it is painted once.
void GridPrintPreviewDialog::showLastPage() {
    if (m_pages && !m_pages->counted())
        m_wanted = std::numeric_limits<int>::max();
    setCurrentPage(pageCount());
}

double GridPrintPreviewDialog::scale() const {
    const QRect paper = m_printer.pageLayout().fullRectPixels(m_printer.resolution());
    if (paper.isEmpty())
        return 1;
    const QSize room = m_area->maximumViewportSize() - QSize(2 * kPageGap, 2 * kPageGap);
    switch (m_zoom) {
    case Zoom::WholePage:
        // Example: room 900×700 and paper 4960×7016 give min(0.181, 0.0998) ≈ 0.0998, never below
        // 0.01.
        return std::max(
            std::min(double(room.width()) / paper.width(), double(room.height()) / paper.height()), 0.01);
    case Zoom::PageWidth:
        return std::max(
            double(room.width() - m_area->verticalScrollBar()->sizeHint().width()) / paper.width(), 0.01);
    case Zoom::Factor:
        break;
    }
    // The factor is relative to screen size: factor 1 at 96 screen dpi and 600 printer dpi gives
    // 0.16, the paper at its own size.
    return m_factor * logicalDpiX() / m_printer.resolution();
}

void GridPrintPreviewDialog::setZoom(Zoom zoom, double factor) {
    m_zoom = zoom;
    m_factor = std::clamp(factor, kSmallestFactor, kLargestFactor);
    showPage();
}

void GridPrintPreviewDialog::zoomBy(double step) {
    // Turns the current scale back into a factor so zooming from a fit mode starts from what is
    // shown: scale 0.16 at 600/96 gives 1.0, and zooming in then gives 1.25.
    const double actual = scale() * m_printer.resolution() / logicalDpiX();
    setZoom(Zoom::Factor, actual * step);
}

void GridPrintPreviewDialog::setOrientation(QPageLayout::Orientation orientation) {
    // The same orientation needs no new layout.
    if (m_printer.pageLayout().orientation() == orientation)
        return;
    m_printer.setPageOrientation(orientation);
    layOut();
}

// The page on screen is painted into a picture of the paper at the
// printer's resolution, scaled down to the zoom.
void GridPrintPreviewDialog::showPage() {
    // Keeps the page box in step without re-entering setCurrentPage.
    if (m_pageBox->value() != m_current + 1) {
        const QSignalBlocker quiet(m_pageBox);
        m_pageBox->setValue(m_current + 1);
    }
    const int resolution = m_printer.resolution();
    const QPageLayout page = m_printer.pageLayout();
    const QRect paper = page.fullRectPixels(resolution);
    const QRect printable = page.paintRectPixels(resolution);
    const double s = scale();
    // Rounded up and at least one pixel, so a tiny scale never makes an empty image.
    QImage image(std::max(int(std::ceil(paper.width() * s)), 1),
                 std::max(int(std::ceil(paper.height() * s)), 1), QImage::Format_RGB32);
    // Fonts in points take the printer's sizes, as the layout measured them.
    const int dotsPerMetre = int(std::lround(resolution / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    // With no pages the paper is left white.
    if (m_pages && m_pages->count() > 0) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        painter.scale(s, s);
        // After scaling, the offset is in printer pixels: the printable area's margin from the
        // paper's corner.
        painter.translate(printable.topLeft() - paper.topLeft());
        m_pages->paint(&painter, m_current);
    }
    m_view->setPixmap(QPixmap::fromImage(image));
    m_view->resize(image.size() + QSize(2, 2));
}

void GridPrintPreviewDialog::print() {
    // Prints the same m_pages layout the preview shows.
    printPages(&m_printer, *m_pages, *m_grid);
}

// The dialog offers only what print() carries out: a range of the pages
// there are (so the count is waited for first), copies collated or not,
// the page order. No selection, no current page.
void GridPrintPreviewDialog::askAndPrint() {
    QPrintDialog dialog(&m_printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    // At least 1, so an empty grid still gives the dialog a valid range.
    dialog.setMinMax(1, std::max(pageCount(), 1));
    if (dialog.exec() == QDialog::Accepted)
        print();
}

void GridPrintPreviewDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only the fit zooms depend on the viewport size.
    if (m_zoom != Zoom::Factor && m_pages)
        showPage();
}

void GridPrintPreviewDialog::keyPressEvent(QKeyEvent* event) {
    // The keys take the same paths as the toolbar actions.
    switch (event->key()) {
    case Qt::Key_PageDown:
        setCurrentPage(currentPage() + 1);
        return;
    case Qt::Key_PageUp:
        setCurrentPage(currentPage() - 1);
        return;
    case Qt::Key_Home:
        setCurrentPage(1);
        return;
    case Qt::Key_End:
        showLastPage();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
