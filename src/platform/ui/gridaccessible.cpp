/*
 * Gives GridControl an accessible table through a factory that Qt's accessibility asks by class
 * name, and reports focus and selection changes to assistive technology. The table makes a cell
 * interface for a place only when one is asked for, registers it with Qt and keeps its identifier
 * keyed by row and column. Every kept cell is deleted when the grid's shape changes or the table
 * is destroyed. A cell holds only a guarded grid pointer and its place, so it reads its text,
 * extent and state from the grid each time. A place covered by a merge resolves to the merge's
 * top-left place, both for child numbering and for which cell object answers.
 */
#include "platform/ui/gridaccessible.h"

#include "platform/ui/gridcontrol.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QPointer>

#include <algorithm>
#include <climits>

namespace {

// The place a cell is found at: a merge's top-left place for any it covers.
QPoint cellPlace(const GridControl& grid, int row, int col) {
    // mergeAt gives the merge holding the place, or null; its left and top are the merge's first
    // column and row.
    if (const CellRange* merge = grid.mergeAt(row, col))
        return QPoint(merge->left, merge->top);
    return QPoint(col, row);
}

// The table's child index of the cell shown at (row, col).
int childIndex(const GridControl& grid, int row, int col) {
    const QPoint place = cellPlace(grid, row, col);
    // Numbers the resolved place row by row: in a 10-column grid, a merge over rows 2–3 and
    // columns 4–5 gives child 24 for each of its four places.
    return place.y() * grid.columnCount() + place.x();
}

// One cell of the grid, by its place. It reads what it says from the grid
// each time it is asked, so it answers for whatever stands at its place.
class GridCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The grid is held through a QPointer, so a cell that outlives its grid reads as invalid
    // instead of reaching a deleted widget.
    GridCellAccessible(GridControl* grid, int row, int col) : m_grid(grid), m_row(row), m_col(col) {}

    const GridControl* grid() const { return m_grid; }

    bool isValid() const override {
        // Places are never negative when cells are made, so only the upper bounds are checked; a
        // grid shrunk below the place, or a deleted grid, makes the cell invalid.
        return m_grid && m_row < m_grid->rowCount() && m_col < m_grid->columnCount();
    }
    QObject* object() const override { return nullptr; }
    // The table is found through the grid widget, which the factory answers with
    // GridTableAccessible.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        // Only the name carries content, taken from cellText, so a number appears as the grid
        // formats it; a money column, for example, shows two decimals.
        return t == QAccessible::Name && isValid() ? m_grid->cellText(m_row, m_col) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {} // the grid is not edited in place

    QRect rect() const override {
        if (!isValid())
            return {};
        // A null rect is returned unmapped, so it stays null instead of becoming a point on the
        // screen.
        const QRect shown = m_grid->visualRect(index());
        if (shown.isNull())
            return shown;
        // visualRect is in viewport coordinates; assistive technology expects screen coordinates.
        return QRect(m_grid->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        // The grid's own area in screen coordinates: a cell scrolled outside it is marked
        // invisible but is still reported.
        const QRect grid(m_grid->mapToGlobal(QPoint(0, 0)), m_grid->size());
        if (!grid.intersects(rect()))
            state.invisible = true;
        const QModelIndex at = index();
        state.selected = isSelected();
        state.focused = m_grid->currentIndex() == at;
        // The grid's model marks every cell selectable, so for a valid cell the selection mode
        // alone decides between multi and extended selection.
        if (at.flags() & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
            state.multiSelectable = m_grid->selectionMode() == QAbstractItemView::MultiSelection;
            state.extSelectable = m_grid->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        return state;
    }

    // Only the table-cell interface is offered; any other interface type gets null.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override {
        return isValid() && m_grid->selectionModel() && m_grid->selectionModel()->isSelected(index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_col; }
    int rowIndex() const override { return m_row; }
    // Spans come from the grid's merges; an invalid cell reports 1, so a reader never sees an
    // extent of zero.
    int columnExtent() const override { return isValid() ? m_grid->columnSpan(m_row, m_col) : 1; }
    int rowExtent() const override { return isValid() ? m_grid->rowSpan(m_row, m_col) : 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Precondition: the grid is alive, because m_grid is dereferenced; rect, state and isSelected
    // each check isValid before calling this.
    QModelIndex index() const { return m_grid->model()->index(m_row, m_col); }

    QPointer<GridControl> m_grid;
    int m_row;
    int m_col;
};

// The grid as a table. Its cells are made when asked for, registered with
// Qt's accessibility and kept by place; a change of the grid's shape (rows
// or columns in or out, a reset), which the item view tells as a model
// change, lets them all go, so that what was asked of before is asked anew.
class GridTableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // Registered with the Table role; the grid stays reachable through widget().
    explicit GridTableAccessible(GridControl* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // Deletes every registered cell, so no registration outlives the table that made it.
    ~GridTableAccessible() override { dropCells(); }

    GridControl* grid() const { return static_cast<GridControl*>(widget()); }

    // The widget's own name and description, nothing made up of its cells.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return grid()->accessibleName();
        if (t == QAccessible::Description)
            return grid()->accessibleDescription();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override {
        // The product is taken in 64 bits and capped at INT_MAX; for example, 100000 rows by 30000
        // columns would overflow int.
        return int(std::min<qint64>(qint64(grid()->rowCount()) * grid()->columnCount(), INT_MAX));
    }
    QAccessibleInterface* child(int index) const override {
        const int columns = grid()->columnCount();
        if (index < 0 || columns == 0)
            return nullptr;
        // Decodes the child number row by row: in a 7-column grid child 23 is row 3, column 2.
        // cellAt then resolves merges, so several numbers can give the same cell.
        return cellAt(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const GridCellAccessible*>(child);
        if (!cell || cell->grid() != grid() || !cell->isValid())
            return -1;
        // The cell's own place is always a resolved one, the top-left place for a merge, so the
        // number matches what childIndex gives.
        return cell->rowIndex() * grid()->columnCount() + cell->columnIndex();
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The screen point is mapped into the viewport; points on the frame or scroll bars fall
        // outside the viewport rect and give no cell.
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        if (!grid()->viewport()->rect().contains(at))
            return nullptr;
        const QModelIndex index = grid()->indexAt(at);
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = grid()->currentIndex();
        // The current cell counts as focused only while the grid has keyboard focus, the same rule
        // currentChanged uses before it sends a Focus event.
        if (grid()->hasFocus() && current.isValid())
            return cellAt(current.row(), current.column());
        return QAccessibleWidget::focusChild();
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }

    QAccessibleInterface* cellAt(int row, int col) const override {
        // Bounds are checked first, so neither cellPlace nor the key packing ever sees a place
        // outside the grid.
        if (row < 0 || row >= grid()->rowCount() || col < 0 || col >= grid()->columnCount())
            return nullptr;
        const QPoint place = cellPlace(*grid(), row, col);
        return cell(place.y(), place.x());
    }

    QString columnDescription(int column) const override {
        return grid()->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString rowDescription(int row) const override {
        return grid()->model()->headerData(row, Qt::Vertical).toString();
    }
    int columnCount() const override { return grid()->columnCount(); }
    int rowCount() const override { return grid()->rowCount(); }

    // Counts places, so a selected merge counts once however many cells it covers.
    int selectedCellCount() const override { return int(selectedPlaces().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& at : selectedPlaces())
            cells.append(cell(at.row(), at.column()));
        return cells;
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedColumns() const override { return selectedLines(Line::Column); }
    QList<int> selectedRows() const override { return selectedLines(Line::Row); }
    bool isColumnSelected(int column) const override { return isLineSelected(Line::Column, column); }
    bool isRowSelected(int row) const override { return isLineSelected(Line::Row, row); }
    bool selectRow(int row) override { return selectLine(Line::Row, row); }
    bool selectColumn(int column) override { return selectLine(Line::Column, column); }
    bool unselectRow(int row) override { return unselectLine(Line::Row, row); }
    bool unselectColumn(int column) override { return unselectLine(Line::Column, column); }

    // Cells read the grid afresh on every question, so a data change can keep them; an insert,
    // removal or reset may have moved what stands at their places.
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            dropCells();
    }

private:
    enum class Line { Row, Column };

    // The cell made for the place, or made now.
    QAccessibleInterface* cell(int row, int col) const {
        // The row goes in the high 32 bits and the column in the low 32: row 5, column 3 gives 5 ×
        // 2^32 + 3.
        const quint64 key = quint64(quint32(row)) << 32 | quint32(col);
        if (const auto made = m_cells.constFind(key); made != m_cells.cend())
            if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*made))
                return cell;
        auto* cell = new GridCellAccessible(grid(), row, col);
        // Registering hands the cell to Qt's accessibility registry; the identifier kept here is
        // what dropCells later deletes.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    void dropCells() {
        // Deleting through QAccessible removes the registration and frees the cell together.
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // The selected cells, each once: a merge by its top-left place.
    QModelIndexList selectedPlaces() const {
        QModelIndexList places;
        if (const QItemSelectionModel* selection = grid()->selectionModel())
            for (const QModelIndex& at : selection->selectedIndexes())
                if (cellPlace(*grid(), at.row(), at.column()) == QPoint(at.column(), at.row()))
                    places.append(at);
        return places;
    }

    QModelIndex lineStart(Line line, int at) const {
        // The first cell of the line; it is invalid when the line lies outside the model.
        return line == Line::Row ? grid()->model()->index(at, 0) : grid()->model()->index(0, at);
    }
    int lineCount(Line line) const { return line == Line::Row ? rowCount() : columnCount(); }

    // The rows or columns selected whole.
    QList<int> selectedLines(Line line) const {
        QList<int> lines;
        const QItemSelectionModel* selection = grid()->selectionModel();
        if (!selection)
            return lines;
        const QModelIndexList whole =
            line == Line::Row ? selection->selectedRows() : selection->selectedColumns();
        for (const QModelIndex& at : whole)
            lines.append(line == Line::Row ? at.row() : at.column());
        return lines;
    }

    bool isLineSelected(Line line, int at) const {
        const QItemSelectionModel* selection = grid()->selectionModel();
        if (!selection)
            return false;
        // The empty parent is the model's root.
        return line == Line::Row ? selection->isRowSelected(at, {}) : selection->isColumnSelected(at, {});
    }

    // Adds a whole row or column to the selection as the selection mode
    // lets a person do, as Qt's accessible table does.
    bool selectLine(Line line, int at) {
        QItemSelectionModel* selection = grid()->selectionModel();
        const QModelIndex start = lineStart(line, at);
        // Refused when the grid selects whole lines the other way, because a row cannot be
        // selected while the grid selects columns, and a column cannot be selected while it
        // selects rows.
        if (!selection || !start.isValid() || grid()->selectionBehavior() == behaviourOf(across(line)))
            return false;
        const QAbstractItemView::SelectionBehavior whole = behaviourOf(line);
        switch (grid()->selectionMode()) {
        case QAbstractItemView::NoSelection:
            return false;
        case QAbstractItemView::SingleSelection:
            // One cell at most: a line is one only when the cells select whole lines.
            if (grid()->selectionBehavior() != whole && lineCount(across(line)) > 1)
                return false;
            grid()->clearSelection();
            break;
        case QAbstractItemView::ContiguousSelection:
            // In contiguous mode the selection is kept only when the new line touches a selected
            // neighbour; otherwise it starts over from this line.
            if (!isLineSelected(line, at - 1) && !isLineSelected(line, at + 1))
                grid()->clearSelection();
            break;
        default:
            break;
        }
        // The Rows or Columns flag widens the start index to its whole line.
        selection->select(start, QItemSelectionModel::Select | flagOf(line));
        return true;
    }

    // Takes a row or column out of the selection, never the only one left
    // where the selection mode keeps one.
    bool unselectLine(Line line, int at) {
        QItemSelectionModel* selection = grid()->selectionModel();
        const QModelIndex start = lineStart(line, at);
        if (!selection || !start.isValid())
            return false;
        QItemSelection taken(start, start);
        // The lines selected whole, counted before this one is taken out.
        const int selected = line == Line::Row ? selectedRowCount() : selectedColumnCount();
        switch (grid()->selectionMode()) {
        case QAbstractItemView::SingleSelection:
            // The last selected line stays, so these modes are never left with an empty selection
            // this way.
            if (selected == 1)
                return false;
            break;
        case QAbstractItemView::ContiguousSelection:
            if (selected == 1)
                return false;
            // From the middle of the run: the part after it goes with it.
            if ((at == 0 || isLineSelected(line, at - 1)) && isLineSelected(line, at + 1))
                taken = QItemSelection(start, lineStart(line, lineCount(line) - 1));
            break;
        default:
            break;
        }
        // Deselecting with the line flag clears the whole span of rows or columns, not only its
        // first cell.
        selection->select(taken, QItemSelectionModel::Deselect | flagOf(line));
        return true;
    }

    static Line across(Line line) { return line == Line::Row ? Line::Column : Line::Row; }
    static QAbstractItemView::SelectionBehavior behaviourOf(Line line) {
        return line == Line::Row ? QAbstractItemView::SelectRows : QAbstractItemView::SelectColumns;
    }
    static QItemSelectionModel::SelectionFlag flagOf(Line line) {
        return line == Line::Row ? QItemSelectionModel::Rows : QItemSelectionModel::Columns;
    }

    // Mutable because cells are made on demand from const lookups.
    mutable QHash<quint64, QAccessible::Id> m_cells; // by row << 32 | column
};

QAccessibleInterface* gridAccessibleFactory(const QString& className, QObject* object) {
    // Only a GridControl gets the table; for any other object this factory gives null.
    if (className == QLatin1String("GridControl"))
        if (auto* grid = qobject_cast<GridControl*>(object))
            return new GridTableAccessible(grid);
    return nullptr;
}

// Tells of the first cell of a change of the selection, as a table view does.
void tellSelection(GridControl* grid, const QItemSelection& change, QAccessible::Event type) {
    for (const QItemSelectionRange& range : change) {
        if (range.isValid() && !range.isEmpty()) {
            // Only the first non-empty range of the change is reported; the loop returns after it.
            QAccessibleEvent event(grid, type);
            // The child is the range's top-left place, resolved through any merge.
            event.setChild(childIndex(*grid, range.top(), range.left()));
            QAccessible::updateAccessibility(&event);
            return;
        }
    }
}

} // namespace

void installGridAccessibility() {
    // A function-local static: the lambda runs once, on the first call, and C++ makes any
    // concurrent first calls wait for it.
    static const bool installed = [] {
        QAccessible::installFactory(gridAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void GridControl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    // After the base, which scrolled the cell into view.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(childIndex(*this, current.row(), current.column()));
        QAccessible::updateAccessibility(&event);
    }
}

void GridControl::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    // The base runs first, so the view's own state is updated before any reader is told.
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    // Additions are reported before removals, with at most one event for each.
    tellSelection(this, selected, QAccessible::SelectionAdd);
    tellSelection(this, deselected, QAccessible::SelectionRemove);
}
