#include "platform/ui/gridcontrol.h"

#include "platform/largepages.h"
#include "platform/numbertext.h"
#include "platform/ui/fontsubstitutes.h"
#include "platform/ui/gridaccessible.h"
#include "platform/ui/gridprint.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

namespace {

const GridCell emptyCell;

// Sign, digits and at most one point, blanks around allowed: what parseNumber reads.
bool isPlainDecimal(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

QString shownText(const GridCell& cell, ColumnKind kind) {
    if (!cell.isNumber)
        return cell.text;
    if (kind == ColumnKind::Money)
        return QString::number(roundHalfUp(cell.number, 2), 'f', 2);
    return numberText(cell.number);
}

// A cell from the source as setText and setNumber would have stored it.
void normalise(GridCell& c, ColumnKind kind) {
    if (c.isNumber) {
        c.text.clear();
        if (c.number == 0)
            c.number = 0; // no "-0"
    } else if (kind != ColumnKind::Text && isPlainDecimal(c.text)) {
        c.number = parseNumber(c.text);
        c.text.clear();
        c.isNumber = true;
    }
}

} // namespace

// The keys of a grid's keyed rows: one run from a grid row on, as the
// listing read them (at a million rows a copy is 8 MB more), which holds
// every keyed row; a held row among them keeps a slot it never reads.
class KeyRun {
public:
    int first() const { return m_first; }
    int end() const { return m_first + int(m_keys.size()); }
    qint64 keyOf(int row) const { return m_keys[size_t(row - m_first)]; }
    const qint64* keysFrom(int row) const { return m_keys.data() + (row - m_first); }

    // Keys inserted before grid row at: taken as they are into an empty
    // run, else joined with the run into one over both.
    void insert(int at, RowKeys keys) {
        if (m_keys.empty()) {
            m_keys = std::move(keys);
            m_first = at;
            return;
        }
        const int count = int(keys.size());
        const auto moved = [at, count](int row) { return row >= at ? row + count : row; };
        const int first = std::min(at, moved(m_first));
        const int last = std::max(at + count, moved(end() - 1) + 1);
        RowKeys joined(size_t(last - first), 0);
        for (int r = m_first; r < end(); ++r)
            joined[size_t(moved(r) - first)] = keyOf(r);
        std::copy(keys.begin(), keys.end(), joined.begin() + (at - first));
        m_keys = std::move(joined);
        m_first = first;
    }
    // A held row inserted before grid row at: before the run it moves the
    // run down, among its rows it takes a slot of its own.
    void rowInserted(int at) {
        if (at <= m_first)
            ++m_first;
        else if (at < end())
            m_keys.insert(m_keys.begin() + (at - m_first), 0);
    }
    // The grid cut to rows rows.
    void cutAt(int rows) {
        if (rows <= m_first)
            *this = KeyRun();
        else if (rows < end())
            m_keys.resize(size_t(rows - m_first));
    }

private:
    RowKeys m_keys;
    int m_first = 0; // the grid row of m_keys[0]
};

// Each row one array of cells, so that appending and inserting rows moves
// row pointers rather than cells; the view reads them through data(). A
// keyed row has no array: its cells come from the row source through a
// small cache of blocks of neighbouring rows.
class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_cols; }
    Qt::ItemFlags flags(const QModelIndex&) const override {
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        const GridCell& c = cell(index.row(), index.column());
        switch (role) {
        case Qt::DisplayRole:
            return shownText(c, m_kinds[size_t(index.column())]);
        case Qt::TextAlignmentRole:
            if (c.style != CellStyle::Plain)
                return int(Qt::AlignCenter);
            return int((c.isNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        case Qt::FontRole:
            if (c.style == CellStyle::Header)
                return m_headerFont;
            if (c.style == CellStyle::Title)
                return m_titleFont;
            return {};
        case Qt::BackgroundRole:
            if (c.style == CellStyle::Header)
                return headerBackground();
            return {};
        default:
            return {};
        }
    }

    static QColor headerBackground() { return QColor(228, 228, 228); }

    bool contains(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
    const GridCell& cell(int row, int col) const {
        if (!contains(row, col))
            return emptyCell;
        if (const Row& held = m_cells[size_t(row)])
            return held[size_t(col)];
        return keyedRow(row)[size_t(col)];
    }
    GridCell& cellRef(int row, int col) {
        Row& held = m_cells[size_t(row)];
        if (!held) {
            // The row is written: from now on the grid holds it.
            held = newRow();
            const GridCell* read = keyedRow(row);
            for (int c = 0; c < m_cols; ++c)
                held[size_t(c)] = read[size_t(c)];
        }
        return held[size_t(col)];
    }
    ColumnKind kind(int col) const {
        return col >= 0 && col < m_cols ? m_kinds[size_t(col)] : ColumnKind::Text;
    }
    QString text(int row, int col) const { return shownText(cell(row, col), kind(col)); }

    void setRows(int rows) {
        rows = std::max(rows, 0);
        if (rows == m_rows)
            return;
        if (rows > m_rows) {
            if (notifying())
                beginInsertRows({}, m_rows, rows - 1);
            while (int(m_cells.size()) < rows)
                m_cells.push_back(newRow());
            m_rows = rows;
            if (notifying())
                endInsertRows();
        } else {
            if (notifying())
                beginRemoveRows({}, rows, m_rows - 1);
            m_cells.resize(size_t(rows));
            m_keys.cutAt(rows);
            m_rows = rows;
            dropBlocks();
            if (notifying())
                endRemoveRows();
        }
    }

    void insertRowAt(int at) {
        at = std::clamp(at, 0, m_rows);
        if (notifying())
            beginInsertRows({}, at, at);
        m_cells.insert(m_cells.begin() + at, newRow());
        m_keys.rowInserted(at);
        ++m_rows;
        dropBlocks();
        if (notifying())
            endInsertRows();
    }

    void setColumns(int cols) {
        cols = std::max(cols, 0);
        if (cols == m_cols)
            return;
        const bool grow = cols > m_cols;
        if (notifying()) {
            if (grow)
                beginInsertColumns({}, m_cols, cols - 1);
            else
                beginRemoveColumns({}, cols, m_cols - 1);
        }
        const int keep = std::min(cols, m_cols);
        m_cols = cols;
        dropBlocks();
        for (auto& row : m_cells) {
            if (!row)
                continue; // read at the new width
            Row wider = newRow();
            for (int c = 0; c < keep; ++c)
                wider[size_t(c)] = std::move(row[size_t(c)]);
            row = std::move(wider);
        }
        m_kinds.resize(size_t(cols), ColumnKind::Text);
        if (notifying()) {
            if (grow)
                endInsertColumns();
            else
                endRemoveColumns();
        }
    }

    void setText(int row, int col, const QString& text) {
        if (!contains(row, col))
            return;
        GridCell& c = cellRef(row, col);
        // A typed column holds what reads as a number as that number, as a spreadsheet does.
        if (m_kinds[size_t(col)] != ColumnKind::Text && isPlainDecimal(text)) {
            c.text.clear();
            c.number = parseNumber(text);
            c.isNumber = true;
        } else {
            c.text = text;
            c.number = 0;
            c.isNumber = false;
        }
        changed(row, col, row, col);
    }

    void setNumber(int row, int col, double value) {
        if (!contains(row, col))
            return;
        GridCell& c = cellRef(row, col);
        c.text.clear();
        c.number = value == 0 ? 0 : value; // no "-0"
        c.isNumber = true;
        changed(row, col, row, col);
    }

    void setKind(int col, ColumnKind kind) {
        if (col < 0 || col >= m_cols)
            return;
        m_kinds[size_t(col)] = kind;
        dropBlocks();
        if (m_rows > 0)
            changed(0, col, m_rows - 1, col);
    }

    void setStyle(const CellRange& r, CellStyle style) {
        for (int row = r.top; row <= r.bottom; ++row)
            for (int col = r.left; col <= r.right; ++col)
                cellRef(row, col).style = style;
        changed(r.top, r.left, r.bottom, r.right);
    }

    void clearCells() {
        if (notifying())
            beginResetModel();
        for (auto& row : m_cells)
            row = newRow();
        m_keys = KeyRun();
        m_source.reset();
        dropBlocks();
        if (notifying())
            endResetModel();
    }

    void insertKeyedRows(int at, RowKeys keys, std::shared_ptr<GridRowSource> source) {
        at = std::clamp(at, 0, m_rows);
        const int count = int(keys.size());
        m_source = std::move(source);
        dropBlocks();
        if (count == 0)
            return;
        if (notifying())
            beginInsertRows({}, at, at + count - 1);
        // Asked for once, with room for the rows that follow a listing (its
        // totals): at a million rows each regrowth is megabytes more to touch.
        const size_t rows = m_cells.size() + size_t(count);
        constexpr size_t kRoomAfter = 16;
        if (m_cells.capacity() < rows)
            m_cells.reserve(rows + kRoomAfter);
        // The keyed rows have no cells of their own: null rows, moved to at.
        m_cells.resize(rows);
        std::rotate(m_cells.begin() + at, m_cells.end() - count, m_cells.end());
        m_keys.insert(at, std::move(keys));
        m_rows += count;
        if (notifying())
            endInsertRows();
    }

    void reserveRows(int rows) {
        if (rows > 0)
            m_cells.reserve(size_t(rows));
    }

    void beginUpdate() {
        if (m_updateDepth++ == 0)
            beginResetModel();
    }
    // True when the outermost update ended.
    bool endUpdate() {
        if (m_updateDepth == 0)
            return false;
        if (--m_updateDepth > 0)
            return false;
        endResetModel();
        return true;
    }
    bool notifying() const { return m_updateDepth == 0; }

    void setFonts(const QFont& header, const QFont& title) {
        m_headerFont = header;
        m_titleFont = title;
        if (m_rows > 0 && m_cols > 0)
            changed(0, 0, m_rows - 1, m_cols - 1);
    }

    std::unique_ptr<GridKeyedRead> keyedRead(int parts, bool firstHere) const {
        if (!m_source)
            return nullptr;
        auto read = std::make_unique<GridKeyedRead>();
        // The keyed rows all lie in the key run, read there in place; the
        // held rows among them part it.
        std::vector<GridKeyedRead::Run>& runs = read->m_runs;
        const int end = std::min(m_keys.end(), m_rows);
        for (int r = m_keys.first(); r < end; ++r) {
            if (m_cells[size_t(r)])
                continue;
            if (runs.empty() || runs.back().row + runs.back().count != r)
                runs.push_back({r, 0, m_keys.keysFrom(r)});
            ++runs.back().count;
            ++read->m_rows;
        }
        if (read->m_rows == 0)
            return nullptr;
        read->m_kinds = m_kinds;
        read->m_columns = m_cols;
        if (firstHere)
            read->m_sources.push_back(m_source);
        const size_t wanted = read->m_rows >= size_t(std::max(parts, 1)) ? size_t(std::max(parts, 1)) : 1;
        while (read->m_sources.size() < wanted) {
            std::unique_ptr<GridRowSource> source = m_source->threadSource();
            if (!source)
                break;
            read->m_sources.push_back(std::move(source));
        }
        return read->m_sources.empty() ? nullptr : std::move(read);
    }

private:
    using Row = std::unique_ptr<GridCell[]>;
    Row newRow() const { return std::make_unique<GridCell[]>(size_t(m_cols)); }

    // The key of a keyed row (one without cells of its own).
    qint64 keyOf(int row) const { return m_keys.keyOf(row); }

    // Rows read together: a screenful and more. Two blocks are kept, so a
    // cell read just before stays valid while its neighbour block is read.
    static constexpr int kBlockRows = 128;
    struct Block {
        int first = -1;
        std::unique_ptr<GridCell[]> cells;
    };

    void dropBlocks() const {
        for (Block& b : m_blocks)
            b = Block();
    }

    // The cells of a keyed row, from the cache or read with its block.
    const GridCell* keyedRow(int row) const {
        const int first = row - row % kBlockRows;
        for (Block& b : m_blocks)
            if (b.first == first)
                return b.cells.get() + size_t(row - first) * size_t(m_cols);
        std::swap(m_blocks[0], m_blocks[1]);
        Block& block = m_blocks[0];
        const int end = std::min(first + kBlockRows, m_rows);
        block.first = first;
        block.cells = std::make_unique<GridCell[]>(size_t(end - first) * size_t(m_cols));
        std::vector<std::pair<int, qint64>> wanted;
        std::vector<int> slots;
        for (int r = first; r < end; ++r) {
            if (!m_cells[size_t(r)]) {
                wanted.emplace_back(r, keyOf(r));
                slots.push_back(r - first);
            }
        }
        if (m_source && !wanted.empty()) {
            auto read = std::make_unique<GridCell[]>(wanted.size() * size_t(m_cols));
            m_source->readRows(wanted, m_cols, read.get());
            for (size_t i = 0; i < wanted.size(); ++i) {
                GridCell* to = block.cells.get() + size_t(slots[i]) * size_t(m_cols);
                for (int c = 0; c < m_cols; ++c) {
                    GridCell& cell = to[c];
                    cell = std::move(read[i * size_t(m_cols) + size_t(c)]);
                    normalise(cell, m_kinds[size_t(c)]);
                }
            }
        }
        return block.cells.get() + size_t(row - first) * size_t(m_cols);
    }

    void changed(int top, int left, int bottom, int right) {
        if (notifying())
            Q_EMIT dataChanged(index(top, left), index(bottom, right));
    }

    int m_rows = 0;
    int m_cols = 0;
    // A row per record of a big table: in large pages (largepages.h).
    std::vector<Row, LargePageAllocator<Row>> m_cells; // null: a keyed row
    KeyRun m_keys;
    std::shared_ptr<GridRowSource> m_source;
    mutable Block m_blocks[2];
    std::vector<ColumnKind> m_kinds;
    int m_updateDepth = 0;
    QFont m_headerFont;
    QFont m_titleFont;
};

GridControl::GridControl(QWidget* parent) : QAbstractItemView(parent), m_model(new GridModel(this)) {
    // Before anything that tells assistive technology of the grid.
    installGridAccessibility();
    installFontSubstitutes();
    m_defaultWidth = style()->pixelMetric(QStyle::PM_HeaderDefaultSectionSizeHorizontal, nullptr, this);
    setModel(m_model);
    // Rows and columns scroll whole, a row and a column at a time, as a table's do.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerItem);
    setTabKeyNavigation(true);
    for (const auto shaped : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                              &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
        connect(m_model, shaped, this, &GridControl::shapeChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &GridControl::shapeChanged);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Texts stay on one line: an item view's default, which a table turns off.
    updateFonts();
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT cellActivated(index.row(), index.column()); });
}

GridControl::~GridControl() = default;

void GridControl::setRowCount(int rows) {
    m_model->setRows(rows);
    rows = m_model->rowCount();
    const auto before = m_merges.size();
    std::erase_if(m_merges, [rows](const CellRange& m) { return m.top >= rows; });
    bool changed = before != m_merges.size();
    for (CellRange& m : m_merges) {
        if (m.bottom >= rows) {
            m.bottom = rows - 1;
            changed = true;
        }
    }
    std::erase_if(m_merges, [](const CellRange& m) { return m.top == m.bottom && m.left == m.right; });
    if (changed)
        redrawShownCells();
}

int GridControl::rowCount() const {
    return m_model->rowCount();
}

void GridControl::setColumnCount(int columns) {
    m_model->setColumns(columns);
    columns = m_model->columnCount();
    std::erase_if(m_merges, [columns](const CellRange& m) { return m.left >= columns; });
    for (CellRange& m : m_merges)
        m.right = std::min(m.right, columns - 1);
    std::erase_if(m_merges, [](const CellRange& m) { return m.top == m.bottom && m.left == m.right; });
    redrawShownCells();
}

int GridControl::columnCount() const {
    return m_model->columnCount();
}

int GridControl::appendRow() {
    const int row = rowCount();
    m_model->setRows(row + 1);
    return row;
}

void GridControl::insertRow(int at) {
    at = std::clamp(at, 0, rowCount());
    m_model->insertRowAt(at);
    shiftMerges(at, 1);
}

void GridControl::shiftMerges(int at, int count) {
    if (m_merges.empty() || count == 0)
        return;
    // Rows below move down; a merge the new rows fall inside grows by them.
    for (CellRange& m : m_merges) {
        if (m.top >= at) {
            m.top += count;
            m.bottom += count;
        } else if (m.bottom >= at) {
            m.bottom += count;
        }
    }
    redrawShownCells();
}

void GridControl::clear() {
    m_model->clearCells();
    m_merges.clear();
    redrawShownCells();
}

void GridControl::insertKeyedRows(int at, RowKeys keys, std::shared_ptr<GridRowSource> source) {
    at = std::clamp(at, 0, rowCount());
    const int count = int(keys.size());
    m_model->insertKeyedRows(at, std::move(keys), std::move(source));
    shiftMerges(at, count);
}

void GridControl::setCellText(int row, int col, const QString& text) {
    m_model->setText(row, col, text);
}

void GridControl::setCellNumber(int row, int col, double value) {
    m_model->setNumber(row, col, value);
}

const GridCell& GridControl::cell(int row, int col) const {
    return m_model->cell(row, col);
}

QString GridControl::cellText(int row, int col) const {
    return m_model->text(row, col);
}

double GridControl::cellNumber(int row, int col) const {
    const GridCell& c = m_model->cell(row, col);
    return c.isNumber ? c.number : parseNumber(c.text);
}

std::unique_ptr<GridKeyedRead> GridControl::keyedRead(int parts, bool firstHere) const {
    return m_model->keyedRead(parts, firstHere);
}

ColumnKind GridKeyedRead::kind(int col) const {
    return col >= 0 && col < m_columns ? m_kinds[size_t(col)] : ColumnKind::Text;
}

QString GridKeyedRead::shownText(const GridCell& cell, int col) const {
    return ::shownText(cell, kind(col));
}

void GridKeyedRead::readPart(int part, const std::vector<PlainTextBound>& bounds,
                             const std::function<void(GridRowChunk&&)>& found,
                             const std::atomic<bool>* stop) {
    // Rows read at once: the cells read stay few. The first chunks are
    // smaller, so that a stop soon after the start waits for little.
    constexpr size_t mostChunkRows = 4096;
    size_t chunkRows = 256;
    const size_t parts = m_sources.size();
    const size_t partRows = (m_rows + parts - 1) / parts;
    size_t at = size_t(part) * partRows; // among the keyed rows
    const size_t end = std::min(m_rows, at + partRows);
    // The run that holds keyed row `at`, and its place there.
    size_t run = 0;
    size_t inRun = at;
    while (run < m_runs.size() && inRun >= size_t(m_runs[run].count))
        inRun -= size_t(m_runs[run++].count);
    GridRowSource& source = *m_sources[size_t(part)];
    std::vector<std::pair<int, qint64>> chunk;
    while (at < end) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        chunk.clear();
        const size_t last = std::min(end, at + chunkRows);
        chunkRows = std::min(2 * chunkRows, mostChunkRows);
        while (at < last) {
            const Run& keyed = m_runs[run];
            const size_t take = std::min(size_t(keyed.count) - inRun, last - at);
            for (size_t i = inRun; i < inRun + take; ++i)
                chunk.emplace_back(keyed.row + int(i), keyed.keys[i]);
            at += take;
            inRun += take;
            if (inRun == size_t(keyed.count)) {
                ++run;
                inRun = 0;
            }
        }
        GridRowChunk read;
        read.columns = m_columns;
        read.cells = std::make_unique<GridCell[]>(chunk.size() * size_t(m_columns));
        if (!source.readLongTexts(chunk, m_columns, bounds, read.cells.get()))
            continue; // left to the caller
        read.rows.reserve(chunk.size());
        for (size_t i = 0; i < chunk.size(); ++i) {
            GridCell* row = read.cells.get() + i * size_t(m_columns);
            for (int c = 0; c < m_columns; ++c)
                normalise(row[c], m_kinds[size_t(c)]);
            read.rows.push_back(chunk[i].first);
        }
        found(std::move(read));
    }
}

void GridControl::setColumnKind(int col, ColumnKind kind) {
    m_model->setKind(col, kind);
}

ColumnKind GridControl::columnKind(int col) const {
    return m_model->kind(col);
}

void GridControl::setHeaderStyle(const CellRange& range) {
    applyCellStyle(range, CellStyle::Header);
}

void GridControl::setTitleStyle(const CellRange& range) {
    applyCellStyle(range, CellStyle::Title);
}

namespace {

// The part of the range inside a grid of the given size; empty when none.
std::optional<CellRange> clipped(CellRange r, int rows, int cols) {
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    if (r.left > r.right)
        std::swap(r.left, r.right);
    r.top = std::max(r.top, 0);
    r.left = std::max(r.left, 0);
    r.bottom = std::min(r.bottom, rows - 1);
    r.right = std::min(r.right, cols - 1);
    if (r.top > r.bottom || r.left > r.right)
        return std::nullopt;
    return r;
}

bool overlaps(const CellRange& a, const CellRange& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

void GridControl::applyCellStyle(const CellRange& range, CellStyle style) {
    if (const auto r = clipped(range, rowCount(), columnCount()))
        m_model->setStyle(*r, style);
}

void GridControl::merge(const CellRange& range) {
    const auto r = clipped(range, rowCount(), columnCount());
    if (!r)
        return;
    std::erase_if(m_merges, [&](const CellRange& m) { return overlaps(m, *r); });
    if (r->top != r->bottom || r->left != r->right)
        m_merges.push_back(*r);
    redrawShownCells();
}

const CellRange* GridControl::mergeAt(int row, int col) const {
    for (const CellRange& m : m_merges)
        if (m.contains(row, col))
            return &m;
    return nullptr;
}

void GridControl::redrawShownCells() {
    // During an update the view is told at its end.
    if (!m_model->notifying())
        return;
    viewport()->update();
}

int GridControl::rowSpan(int row, int col) const {
    const CellRange span = cellSpan(row, col);
    return span.bottom - span.top + 1;
}

int GridControl::columnSpan(int row, int col) const {
    const CellRange span = cellSpan(row, col);
    return span.right - span.left + 1;
}

int GridControl::currentRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int GridControl::currentColumn() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

void GridControl::setCurrentCell(int row, int col) {
    setCurrentIndex(m_model->index(row, col));
}

void GridControl::printPreview(QWidget* parent) {
    showGridPrintPreview(this, parent ? parent : window());
}

void GridControl::beginUpdate() {
    m_model->beginUpdate();
}

void GridControl::endUpdate() {
    if (m_model->endUpdate())
        redrawShownCells();
}

void GridControl::reserveRows(int rows) {
    m_model->reserveRows(rows);
}

void GridControl::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT cellActivated(currentIndex().row(), currentIndex().column());
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void GridControl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        updateFonts();
    QAbstractItemView::changeEvent(event);
}

void GridControl::updateFonts() {
    QFont header = font();
    header.setBold(true);
    QFont title = header;
    if (title.pointSizeF() > 0)
        title.setPointSizeF(title.pointSizeF() * 1.3);
    else
        title.setPixelSize(title.pixelSize() * 13 / 10);
    m_model->setFonts(header, title);
    m_rowHeight = std::max(QFontMetrics(title).height() + 6, 1);
    shapeChanged();
}
