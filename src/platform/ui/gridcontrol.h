#pragma once
// The grid the back office and the ledger show their tables in. Row 0 is an
// ordinary row that the windows style as the header; the view has no header
// sections of its own. Cells hold nothing, a text or a number, so that an
// export can write numbers as numbers.
//
// An item view of its own over a flat cell store, drawn as a table view
// draws its cells, grid lines and merged cells. Not a QTableWidget: one
// QTableWidgetItem per cell made a 100 000-row member grid take seconds and
// hundreds of megabytes. Not a QTableView either: its row header keeps an
// item for every row, megabytes of fresh memory at every listing of a
// million members. The rows here are all of one height, so a row's place is
// its number times the height.
#include "platform/rowkeys.h"
#include "platform/ui/printbounds.h"

#include <QAbstractItemView>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class GridModel;

// How a column shows its numbers. Numeric and money columns also take a
// text that is a plain decimal number as that number.
enum class ColumnKind { Text, Numeric, Money };

enum class CellStyle : quint8 { Plain, Header, Title };

// Cells from (top, left) to (bottom, right), both corners included.
struct CellRange {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    bool contains(int row, int col) const {
        return row >= top && row <= bottom && col >= left && col <= right;
    }
    bool operator==(const CellRange&) const = default;
};

// One cell as the grid holds it.
struct GridCell {
    QString text; // when not a number
    double number = 0;
    bool isNumber = false;
    CellStyle style = CellStyle::Plain;
};

// Cells of rows the grid does not hold itself: read by row key when the
// rows are shown or read, a block at a time, so that a listing of a million
// records costs its keys rather than its cells.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    // Fills `columns` cells for each (grid row, key), row after row; a
    // record that is gone leaves its cells empty.
    virtual void readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) = 0;
    // For sizing printed rows without making every text: as readRows,
    // except that a text cell whose shown text surely fits its column's
    // bounds[col] (fitsPlainBound) may stay empty, since it takes one line
    // whatever it says. False when the source cannot; the caller reads the
    // rows then.
    virtual bool readLongTexts(const std::vector<std::pair<int, qint64>>& rows, int columns,
                               const std::vector<PlainTextBound>& bounds, GridCell* cells) {
        (void)rows, (void)columns, (void)bounds, (void)cells;
        return false;
    }
    // For reading a long grid on several threads at once: a source of the
    // same records for one other thread, on a connection of its own; made
    // on the grid's thread, then used only on the other. Nothing when the
    // records cannot be read so. Its readLongTexts gives false where a
    // record could not be read, so that the grid's own source reads it.
    virtual std::unique_ptr<GridRowSource> threadSource() { return nullptr; }
};

// Keyed rows read together: the cells of rows[i] start at row(i).
struct GridRowChunk {
    std::vector<int> rows;
    std::unique_ptr<GridCell[]> cells;
    int columns = 0;
    const GridCell* row(size_t i) const { return cells.get() + i * size_t(columns); }
};

// The keyed rows of a grid as they stood when it was made, to be read in
// parts, each from a source of its own: made on the grid's thread, each
// part then read on one thread, without the grid (which must not change
// meanwhile, nor go before the parts are read). It reads the keys where
// the grid keeps them: at a million rows a copy of its own would be
// megabytes of fresh memory to touch before the first part is read.
class GridKeyedRead {
public:
    int parts() const { return int(m_sources.size()); }
    int columns() const { return m_columns; }
    ColumnKind kind(int col) const;
    // The cell's text as the grid shows it in column col.
    QString shownText(const GridCell& cell, int col) const;
    // The part's rows top to bottom, a chunk at a time, each as its
    // source's readLongTexts gives them, cells as the grid would hold
    // them; rows the source does not give are left out. Stops between
    // chunks once stop is set.
    void readPart(int part, const std::vector<PlainTextBound>& bounds,
                  const std::function<void(GridRowChunk&&)>& found, const std::atomic<bool>* stop = nullptr);

private:
    friend class GridModel;
    // Grid rows row .. row + count - 1, of keys keys[0 .. count): the
    // runs of keyed rows between held ones, top to bottom.
    struct Run {
        int row = 0;
        int count = 0;
        const qint64* keys = nullptr; // in the grid's own keys
    };
    std::vector<Run> m_runs;
    size_t m_rows = 0; // keyed rows, in every run
    std::vector<ColumnKind> m_kinds;
    int m_columns = 0;
    std::vector<std::shared_ptr<GridRowSource>> m_sources; // by part
};

class GridControl : public QAbstractItemView {
    Q_OBJECT
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)

public:
    explicit GridControl(QWidget* parent = nullptr);
    ~GridControl() override;

    // Shape. Rows added are empty; rows cut away take their cells and merges with them.
    void setRowCount(int rows);
    int rowCount() const;
    void setColumnCount(int columns);
    int columnCount() const;
    int appendRow();        // gives the new row's index
    void insertRow(int at); // before row `at`; at == rowCount() appends
    // Empties every cell and drops styles and merges; keeps rows, columns, widths and kinds.
    void clear();
    // One row per key before row `at`, read from source when needed (a write
    // to such a row makes the grid hold it). The grid's keyed rows share one
    // source: rows inserted from another replace it.
    void insertKeyedRows(int at, RowKeys keys, std::shared_ptr<GridRowSource> source);

    // Cells. Writes outside the grid are ignored; reads there give "" and 0.
    void setCellText(int row, int col, const QString& text);
    void setCellNumber(int row, int col, double value);
    const GridCell& cell(int row, int col) const; // valid until the grid changes
    QString cellText(int row, int col) const;     // as shown, e.g. "12.50" in a money column
    double cellNumber(int row, int col) const;    // a text cell read as a plain decimal number, else 0

    // Columns. A column not given a width has the style's default one.
    void setColumnWidth(int col, int width);
    int columnWidth(int col) const; // 0 outside the grid
    void setColumnKind(int col, ColumnKind kind);
    ColumnKind columnKind(int col) const;
    // Every row's height, from the grid's fonts.
    int rowHeight() const { return m_rowHeight; }

    void setHeaderStyle(const CellRange& range);
    void setTitleStyle(const CellRange& range);
    // Shows the range as one cell with the content of its top-left cell.
    // A merge replaces the merges it overlaps.
    void merge(const CellRange& range);
    const std::vector<CellRange>& merges() const { return m_merges; }
    // The merge that covers the cell, or nullptr.
    const CellRange* mergeAt(int row, int col) const;
    // The rows and columns the cell is shown across: its merge's, else 1.
    int rowSpan(int row, int col) const;
    int columnSpan(int row, int col) const;

    int currentRow() const; // -1 when none
    int currentColumn() const;
    void setCurrentCell(int row, int col);

    void setPrintTitle(const QString& title) { m_printTitle = title; }
    QString printTitle() const { return m_printTitle; }
    void setPrintFontName(const QString& fontName) { m_printFontName = fontName; }
    QString printFontName() const { return m_printFontName; } // empty: the grid's own font
    // Shows the print preview of the grid with its print settings; returns when it closes.
    void printPreview(QWidget* parent = nullptr);

    // For printing: the keyed rows in up to `parts` parts, each from a
    // threadSource of the grid's source; the first part from the grid's
    // own source, for this thread, when firstHere. A grid no longer than
    // `parts` rows is one part. Nothing when the grid has no keyed rows or
    // no source for a part.
    std::unique_ptr<GridKeyedRead> keyedRead(int parts, bool firstHere) const;

    // Loaders filling many rows: between beginUpdate and endUpdate (which nest)
    // the view is told nothing and refreshes once at the end.
    void beginUpdate();
    void endUpdate();
    void reserveRows(int rows);

Q_SIGNALS:
    // A double click on a cell, or Enter on the current cell.
    void cellActivated(int row, int column);

public:
    // The view: where cells are, and which cell is where.
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    int rowAt(int y) const; // -1 below the last row
    int columnAt(int x) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    QSize viewportSizeHint() const override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QModelIndex pageFrom(const QModelIndex& current, bool up) const;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    // The base's, then what assistive technology is told (gridaccessible.cpp).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void applyCellStyle(const CellRange& range, CellStyle style);
    // The merges changed: what the viewport shows is drawn again, at the
    // end of an update when one is running.
    void redrawShownCells();
    void shiftMerges(int at, int count);
    void updateFonts();

    // The view's geometry, in viewport pixels.
    int columnPosition(int col) const; // from the grid's left edge
    int rowViewportPosition(int row) const;
    int columnViewportPosition(int col) const;
    int totalWidth() const;
    qint64 totalHeight() const;
    // The rows the viewport shows, a part of one included.
    int firstShownRow() const;
    int lastShownRow() const;
    // The merge that covers the cell, else the cell alone.
    CellRange cellSpan(int row, int col) const;
    // The cells' rectangle, without the grid lines.
    QRect spanRect(const CellRange& span) const;
    void drawCell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The paint in its steps (gridcontrolview.cpp).
    struct PaintedCells;
    PaintedCells shownCells() const;
    void paintMerges(QPainter& painter, const QStyleOptionViewItem& option, const QRegion& region,
                     PaintedCells& cells) const;
    void paintCells(QPainter& painter, QStyleOptionViewItem option, const CellRange& dirty,
                    PaintedCells& cells) const;
    void paintGridLines(QPainter& painter, const QStyleOptionViewItem& option, const QRect& area,
                        const CellRange& dirty) const;
    // The model's shape changed: scroll bars and the shown part anew.
    void shapeChanged();

    GridModel* m_model;
    std::vector<CellRange> m_merges;
    std::vector<int> m_widths; // by column; negative: the default
    int m_defaultWidth = 100;
    int m_rowHeight = 30;
    QPersistentModelIndex m_hover;
    // The cell the keys last moved the cursor to (column, row), which may
    // lie inside the current cell's merge.
    QPoint m_cursor;
    // The base's scroll to a pressed cell, due a while after the press:
    // cancelled by a scroll in the meantime, as a table's is.
    enum class PressScroll : quint8 { None, Due, Cancelled };
    PressScroll m_pressScroll = PressScroll::None;
    bool m_inTimerEvent = false;
    QString m_printTitle;
    QString m_printFontName;
};

// Scope of GridControl::beginUpdate / endUpdate.
class GridUpdate {
public:
    explicit GridUpdate(GridControl* grid) : m_grid(grid) { m_grid->beginUpdate(); }
    ~GridUpdate() { m_grid->endUpdate(); }
    GridUpdate(const GridUpdate&) = delete;
    GridUpdate& operator=(const GridUpdate&) = delete;

private:
    GridControl* m_grid;
};
