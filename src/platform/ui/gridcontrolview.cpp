// The grid's view: where each cell is shown, how it is drawn, scrolled and
// moved through. It draws as a table view with hidden headers draws: cells
// in their columns' widths and the rows' one height, a grid line after each,
// merged cells as one, rows and columns scrolled a whole one at a time.
#include "platform/ui/gridcontrol.h"

#include <QBitArray>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

// The largest width a column takes, as a table's header takes it.
constexpr int kMostColumnWidth = 1048575;

int clampedToInt(qint64 value) {
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// The grid line's width: the grid always shows its lines.
constexpr int kGridLine = 1;

} // namespace

void GridControl::setColumnWidth(int col, int width) {
    if (col < 0 || col >= int(m_widths.size()) || width < 0 || width > kMostColumnWidth)
        return;
    if (columnWidth(col) == width)
        return;
    m_widths[size_t(col)] = width;
    updateGeometries();
    viewport()->update();
}

int GridControl::columnWidth(int col) const {
    if (col < 0 || col >= int(m_widths.size()))
        return 0;
    const int width = m_widths[size_t(col)];
    return width < 0 ? m_defaultWidth : width;
}

int GridControl::columnPosition(int col) const {
    int x = 0;
    for (int c = 0; c < col && c < int(m_widths.size()); ++c)
        x += columnWidth(c);
    return x;
}

int GridControl::totalWidth() const {
    return columnPosition(int(m_widths.size()));
}

qint64 GridControl::totalHeight() const {
    return qint64(model()->rowCount()) * m_rowHeight;
}

// Scrolled to the end, the last column and row meet the viewport's edge,
// as a table's header places them.
int GridControl::horizontalOffset() const {
    const QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        return totalWidth() - viewport()->width();
    return columnPosition(bar->value());
}

int GridControl::verticalOffset() const {
    const QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        return clampedToInt(totalHeight() - viewport()->height());
    return clampedToInt(qint64(bar->value()) * m_rowHeight);
}

int GridControl::rowViewportPosition(int row) const {
    return clampedToInt(qint64(row) * m_rowHeight - verticalOffset());
}

int GridControl::columnViewportPosition(int col) const {
    return columnPosition(col) - horizontalOffset();
}

int GridControl::rowAt(int y) const {
    const qint64 at = qint64(y) + verticalOffset();
    if (at < 0)
        return -1;
    const qint64 row = at / m_rowHeight;
    return row < model()->rowCount() ? int(row) : -1;
}

int GridControl::columnAt(int x) const {
    int at = x + horizontalOffset();
    if (at < 0)
        return -1;
    for (int c = 0; c < int(m_widths.size()); ++c) {
        at -= columnWidth(c);
        if (at < 0)
            return c;
    }
    return -1;
}

int GridControl::firstShownRow() const {
    return std::max(rowAt(0), 0);
}

int GridControl::lastShownRow() const {
    const int row = rowAt(viewport()->height());
    return row < 0 ? model()->rowCount() - 1 : row;
}

QRect GridControl::spanRect(const CellRange& span) const {
    int width = 0;
    for (int c = span.left; c <= span.right; ++c)
        width += columnWidth(c);
    const int height = clampedToInt(qint64(span.bottom - span.top + 1) * m_rowHeight);
    return QRect(columnViewportPosition(span.left), rowViewportPosition(span.top), width - kGridLine,
                 height - kGridLine);
}

CellRange GridControl::cellSpan(int row, int col) const {
    const CellRange* m = mergeAt(row, col);
    return m ? *m : CellRange{row, col, row, col};
}

QRect GridControl::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model())
        return {};
    return spanRect(cellSpan(index.row(), index.column()));
}

QModelIndex GridControl::indexAt(const QPoint& point) const {
    const int row = rowAt(point.y());
    const int col = columnAt(point.x());
    if (row < 0 || col < 0)
        return {};
    const CellRange span = cellSpan(row, col);
    return model()->index(span.top, span.left);
}

void GridControl::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model())
        return;
    if (m_inTimerEvent && m_pressScroll != PressScroll::None) {
        // The base's delayed scroll to the pressed cell.
        const bool cancelled = m_pressScroll == PressScroll::Cancelled;
        m_pressScroll = PressScroll::None;
        if (cancelled)
            return;
    }
    // The cell is measured from itself as its merge's size, as a table
    // measures it: a cell inside a merge as if the merge began there.
    const CellRange span = cellSpan(index.row(), index.column());
    const int columns = std::min(span.right - span.left + 1, model()->columnCount() - index.column());
    const int rows = std::min(span.bottom - span.top + 1, model()->rowCount() - index.row());
    // Across: the first column shown is the one that brings the cell in.
    const int viewportWidth = viewport()->width();
    const int left = columnPosition(index.column());
    int cellWidth = 0;
    for (int c = index.column(); c < index.column() + columns; ++c)
        cellWidth += columnWidth(c);
    const bool atLeft = left - horizontalOffset() < 0;
    const bool atRight = left - horizontalOffset() + cellWidth > viewportWidth;
    if (atLeft || atRight || hint == PositionAtCenter) {
        int first = index.column();
        if (atRight || hint == PositionAtCenter) {
            const int room = hint == PositionAtCenter ? viewportWidth / 2 : viewportWidth;
            for (int x = cellWidth; first > 0;) {
                x += columnWidth(first - 1);
                if (x > room)
                    break;
                --first;
            }
        }
        horizontalScrollBar()->setValue(first);
    }

    // Down: whole rows.
    const int viewportHeight = viewport()->height();
    const qint64 top = qint64(index.row()) * m_rowHeight - verticalOffset();
    const qint64 cellHeight = qint64(rows) * m_rowHeight;
    if (top < 0 || cellHeight > viewportHeight) {
        if (hint == EnsureVisible)
            hint = PositionAtTop;
    } else if (top + cellHeight > viewportHeight) {
        if (hint == EnsureVisible)
            hint = PositionAtBottom;
    }
    if (hint == PositionAtTop) {
        verticalScrollBar()->setValue(index.row());
    } else if (hint == PositionAtBottom || hint == PositionAtCenter) {
        const int room = hint == PositionAtCenter ? viewportHeight / 2 : viewportHeight;
        const qint64 above = room >= cellHeight ? (room - cellHeight) / m_rowHeight : 0;
        verticalScrollBar()->setValue(int(std::max<qint64>(0, index.row() - above)));
    }
    update(index);
}

// A press starts the base's delayed scroll to the pressed cell, which
// scrolls from the timer event when it is due; the user's scroll before
// then cancels it, as a table view's does. A scroll the press made itself,
// before the delay started, does not.
void GridControl::mousePressEvent(QMouseEvent* event) {
    m_pressScroll = PressScroll::None;
    QAbstractItemView::mousePressEvent(event);
    m_pressScroll = PressScroll::Due;
}

void GridControl::scrollContentsBy(int dx, int dy) {
    if (m_pressScroll == PressScroll::Due)
        m_pressScroll = PressScroll::Cancelled;
    QAbstractItemView::scrollContentsBy(dx, dy);
}

// The delayed scroll to a pressed cell is the one scroll the base makes
// from its timers (the others lay out, fetch and edit).
void GridControl::timerEvent(QTimerEvent* event) {
    m_inTimerEvent = true;
    QAbstractItemView::timerEvent(event);
    m_inTimerEvent = false;
}

void GridControl::shapeChanged() {
    const int columns = model()->columnCount();
    if (int(m_widths.size()) != columns)
        m_widths.resize(size_t(columns), -1);
    updateGeometries();
    viewport()->update();
}

void GridControl::updateGeometries() {
    QSize shown = viewport()->size();
    const QSize most = maximumViewportSize();
    if (most.width() >= totalWidth() && most.height() >= totalHeight())
        shown = most;

    // The columns that fit at the right end: the scroll range stops there.
    const int columns = int(m_widths.size());
    int columnsShown = 0;
    for (int width = 0, c = columns - 1; c >= 0; --c) {
        width += columnWidth(c);
        if (width > shown.width())
            break;
        ++columnsShown;
    }
    columnsShown = std::max(columnsShown, 1);
    horizontalScrollBar()->setRange(0, columns - columnsShown);
    horizontalScrollBar()->setPageStep(columnsShown);
    horizontalScrollBar()->setSingleStep(1);

    const int rows = model()->rowCount();
    const int rowsShown = std::max(std::min(rows, shown.height() / m_rowHeight), 1);
    verticalScrollBar()->setRange(0, rows - rowsShown);
    verticalScrollBar()->setPageStep(rowsShown);
    verticalScrollBar()->setSingleStep(1);

    QAbstractItemView::updateGeometries();
}

QSize GridControl::viewportSizeHint() const {
    return QSize(totalWidth(), clampedToInt(totalHeight()));
}

void GridControl::initViewItemOption(QStyleOptionViewItem* option) const {
    QAbstractItemView::initViewItemOption(option);
    option->showDecorationSelected = true;
}

bool GridControl::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        m_hover = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        m_hover = QPersistentModelIndex();
        break;
    default:
        break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void GridControl::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>&) {
    // Only the rows shown are drawn again, however many changed (the base
    // would measure every changed cell's rectangle).
    if (topLeft.isValid() && bottomRight.isValid()) {
        const int first = std::max(topLeft.row(), firstShownRow());
        const int last = std::min(bottomRight.row(), lastShownRow());
        if (first <= last) {
            const QRect rows(0, rowViewportPosition(first), viewport()->width(),
                             clampedToInt(qint64(last - first + 1) * m_rowHeight));
            viewport()->update(rows);
        }
    } else {
        viewport()->update();
    }
}

void GridControl::drawCell(QPainter& painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    if (selectionModel() && selectionModel()->isSelected(index))
        opt.state |= QStyle::State_Selected;
    if (index == m_hover)
        opt.state |= QStyle::State_MouseOver;
    if (option.state & QStyle::State_Enabled) {
        if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
            opt.state &= ~QStyle::State_Enabled;
            opt.palette.setCurrentColorGroup(QPalette::Disabled);
        } else {
            opt.palette.setCurrentColorGroup(QPalette::Normal);
        }
    }
    if (index == currentIndex() && (hasFocus() || viewport()->hasFocus()))
        opt.state |= QStyle::State_HasFocus;
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, opt, index);
}

// The cells one paint covers and which of them are drawn already, so that
// a merge is drawn once and its cells are not drawn over it.
struct GridControl::PaintedCells {
    int firstRow = 0;
    int lastRow = -1;
    int firstColumn = 0;
    int lastColumn = -1;
    QBitArray drawn;

    int shownColumns() const { return lastColumn - firstColumn + 1; }
    int bit(int row, int col) const { return (row - firstRow) * shownColumns() + col - firstColumn; }
    // Marks the cell drawn; false when it was drawn already or is not shown.
    bool take(int row, int col) {
        const int at = bit(row, col);
        if (at < 0 || at >= drawn.size() || drawn.testBit(at))
            return false;
        drawn.setBit(at);
        return true;
    }
    void cover(const CellRange& span) {
        for (int r = std::max(span.top, firstRow); r <= std::min(span.bottom, lastRow); ++r)
            for (int c = std::max(span.left, firstColumn); c <= std::min(span.right, lastColumn); ++c)
                drawn.setBit(bit(r, c));
    }
};

GridControl::PaintedCells GridControl::shownCells() const {
    PaintedCells cells;
    cells.firstRow = firstShownRow();
    cells.lastRow = lastShownRow();
    cells.firstColumn = std::max(columnAt(0), 0);
    cells.lastColumn = columnAt(viewport()->width());
    if (cells.lastColumn < 0)
        cells.lastColumn = int(m_widths.size()) - 1;
    cells.drawn.resize((cells.lastRow - cells.firstRow + 1) * cells.shownColumns());
    return cells;
}

// As a table draws them: merged cells first, each once, and then kept
// clear of the cells and lines drawn after them, but for the top and left
// grid lines of a merge in the first row.
void GridControl::paintMerges(QPainter& painter, const QStyleOptionViewItem& option, const QRegion& region,
                              PaintedCells& cells) const {
    if (m_merges.empty())
        return;
    QRegion clip = viewport()->rect();
    for (const CellRange& span : m_merges) {
        if (span.bottom < cells.firstRow || span.top > cells.lastRow || span.right < cells.firstColumn ||
            span.left > cells.lastColumn)
            continue;
        const QModelIndex index = model()->index(span.top, span.left);
        if (!index.isValid())
            continue;
        QRect rect = spanRect(span);
        if (!region.intersects(rect))
            continue;
        QStyleOptionViewItem opt = option;
        opt.rect = rect;
        drawCell(painter, opt, index);
        if (span.top == 0) {
            rect.setTop(rect.top() + 1);
            rect.setLeft(rect.left() + 1);
        }
        clip -= rect;
        cells.cover(span);
    }
    painter.setClipRegion(clip);
}

// The cells of a dirty part not drawn yet, each in its column's width and
// the rows' one height, less the grid line after it.
void GridControl::paintCells(QPainter& painter, QStyleOptionViewItem option, const CellRange& dirty,
                             PaintedCells& cells) const {
    for (int row = dirty.top; row <= dirty.bottom; ++row) {
        const int y = rowViewportPosition(row);
        for (int col = dirty.left; col <= dirty.right; ++col) {
            if (!cells.take(row, col))
                continue;
            option.rect =
                QRect(columnViewportPosition(col), y, columnWidth(col) - kGridLine, m_rowHeight - kGridLine);
            drawCell(painter, option, model()->index(row, col));
        }
    }
}

// As a table draws its grid: a line after each row and each column across
// the dirty part, and the top and left lines where the style asks for them.
void GridControl::paintGridLines(QPainter& painter, const QStyleOptionViewItem& option, const QRect& area,
                                 const CellRange& dirty) const {
    const QColor color =
        QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QPen pen = painter.pen();
    painter.setPen(QPen(color, 1, Qt::SolidLine));
    for (int row = dirty.top; row <= dirty.bottom; ++row) {
        const int y = rowViewportPosition(row) + m_rowHeight - kGridLine;
        painter.drawLine(QLineF(area.left(), y, area.right(), y).translated(0.5, 0.5));
    }
    for (int col = dirty.left; col <= dirty.right; ++col) {
        const int x = columnViewportPosition(col) + columnWidth(col) - kGridLine;
        painter.drawLine(QLineF(x, area.top(), x, area.bottom()).translated(0.5, 0.5));
    }
    if (style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this)) {
        if (rowViewportPosition(dirty.top) == area.top())
            painter.drawLine(area.left(), area.top(), area.right(), area.top());
        if (columnViewportPosition(dirty.left) == area.left())
            painter.drawLine(area.left(), area.top(), area.left(), area.bottom());
    }
    painter.setPen(pen);
}

void GridControl::paintEvent(QPaintEvent* event) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const int rows = model()->rowCount();
    const int columns = int(m_widths.size());
    if (rows == 0 || columns == 0)
        return;
    PaintedCells cells = shownCells();
    const QRegion region = event->region();
    paintMerges(painter, option, region, cells);

    // Each dirty part cut at the grid's right and bottom edges.
    const int gridRight = totalWidth() - horizontalOffset() - 1;
    const int gridBottom = clampedToInt(totalHeight() - verticalOffset() - 1);
    for (QRect area : region) {
        area.setBottom(std::min(area.bottom(), gridBottom));
        area.setRight(std::min(area.right(), gridRight));
        if (!area.isValid())
            continue;
        const int right = columnAt(area.right());
        const int bottom = rowAt(area.bottom());
        const CellRange dirty{rowAt(area.top()), std::max(columnAt(area.left()), 0),
                              bottom < 0 ? rows - 1 : bottom, right < 0 ? columns - 1 : right};
        if (dirty.top < 0 || dirty.top > dirty.bottom)
            continue;
        paintCells(painter, option, dirty, cells);
        paintGridLines(painter, option, area, dirty);
    }
}

// As a table view moves: the cursor keeps the cell it was moved to, so
// that a step through a merged cell goes on in the row or column it came
// from; the current cell is the merge's top-left one. Page up and down
// keep the current cell's column and may land inside a merge.
// A page up or down from the current cell, in its column, as a table
// pages: the row a viewport's height away, or the first or last row.
QModelIndex GridControl::pageFrom(const QModelIndex& current, bool up) const {
    const QRect shown = visualRect(current);
    const int at =
        up ? rowAt(shown.bottom() - viewport()->height()) : rowAt(shown.top() + viewport()->height());
    if (at >= 0)
        return model()->index(at, current.column());
    return model()->index(up ? 0 : model()->rowCount() - 1, current.column());
}

QModelIndex GridControl::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int bottom = model()->rowCount() - 1;
    const int right = model()->columnCount() - 1;
    if (bottom < 0 || right < 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        m_cursor = QPoint(0, 0);
        return model()->index(0, 0);
    }
    // The current cell was set otherwise: the cursor goes to it, unless it
    // still stands inside the current cell's merge.
    const CellRange here = cellSpan(current.row(), current.column());
    if (!here.contains(m_cursor.y(), m_cursor.x()))
        m_cursor = QPoint(current.column(), current.row());
    int row = std::min(m_cursor.y(), bottom);
    int col = std::min(m_cursor.x(), right);

    switch (cursorAction) {
    case MoveUp:
        if (const int above = cellSpan(row, col).top - 1; above >= 0)
            row = above;
        break;
    case MoveDown:
        if (const int below = cellSpan(here.bottom, col).bottom + 1; below <= bottom)
            row = below;
        break;
    case MoveLeft:
    case MovePrevious:
        if (const int before = cellSpan(row, col).left - 1; before >= 0) {
            col = before;
        } else if (cursorAction == MovePrevious) {
            col = right;
            row = row > 0 ? row - 1 : bottom;
        }
        break;
    case MoveRight:
    case MoveNext:
        if (const int after = cellSpan(row, col).right + 1; after <= right) {
            col = after;
        } else if (cursorAction == MoveNext) {
            col = 0;
            row = row < bottom ? row + 1 : 0;
        }
        break;
    case MoveHome:
        col = 0;
        if (modifiers & Qt::ControlModifier)
            row = 0;
        break;
    case MoveEnd:
        col = right;
        if (modifiers & Qt::ControlModifier)
            row = bottom;
        break;
    case MovePageUp:
    case MovePageDown:
        return pageFrom(current, cursorAction == MovePageUp);
    }
    m_cursor = QPoint(col, row);
    const CellRange span = cellSpan(row, col);
    return model()->index(span.top, span.left);
}

void GridControl::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QModelIndex tl =
        indexAt(QPoint(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom())));
    const QModelIndex br =
        indexAt(QPoint(std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom())));
    if (!selectionModel() || !tl.isValid() || !br.isValid())
        return;
    // Grown until no merge sticks out of it.
    CellRange range{std::min(tl.row(), br.row()), std::min(tl.column(), br.column()),
                    std::max(tl.row(), br.row()), std::max(tl.column(), br.column())};
    for (bool grown = true; grown;) {
        grown = false;
        for (const CellRange& m : m_merges) {
            if (m.top > range.bottom || m.left > range.right || range.top > m.bottom || range.left > m.right)
                continue;
            const CellRange wider{std::min(range.top, m.top), std::min(range.left, m.left),
                                  std::max(range.bottom, m.bottom), std::max(range.right, m.right)};
            if (wider != range) {
                range = wider;
                grown = true;
            }
        }
    }
    selectionModel()->select(
        QItemSelection(model()->index(range.top, range.left), model()->index(range.bottom, range.right)),
        command);
}

QRegion GridControl::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const QRect shown = viewport()->rect();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.model() != model())
            continue;
        const int top = std::max(range.top(), firstShownRow());
        const int bottom = std::min(range.bottom(), lastShownRow());
        if (top <= bottom) {
            const QRect rect = spanRect({top, range.left(), bottom, range.right()});
            if (shown.intersects(rect))
                region += rect;
        }
        for (const CellRange& m : m_merges) {
            if (range.contains(m.top, m.left, range.parent())) {
                const QRect rect = spanRect(m);
                if (shown.intersects(rect))
                    region += rect;
            }
        }
    }
    return region;
}
