// The grid control and its printing.
#include "pdftext.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridprint.h"

#include "platform/ui/gridpreviewdialog.h"
#include "uidriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRawFont>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <numeric>
#include <set>

namespace {

// A member-page-like grid: a styled header row, rows of text and numbers, a totals row.
void fillMemberLike(GridControl& g, int members) {
    const QStringList headers{"编号", "卡类型", "卡号", "姓名", "积分", "可用金额", "联系地址", "备注"};
    g.setColumnCount(int(headers.size()));
    const int widths[] = {50, 60, 100, 80, 80, 80, 200, 100};
    for (int c = 0; c < headers.size(); ++c)
        g.setColumnWidth(c, widths[c]);
    g.setColumnKind(4, ColumnKind::Numeric);
    g.setColumnKind(5, ColumnKind::Money);
    g.setRowCount(1);
    g.setHeaderStyle({0, 0, 0, int(headers.size()) - 1});
    for (int c = 0; c < headers.size(); ++c)
        g.setCellText(0, c, headers[c]);
    for (int i = 1; i <= members; ++i) {
        const int r = g.appendRow();
        g.setCellNumber(r, 0, i);
        g.setCellText(r, 1, "积分卡");
        g.setCellText(r, 2, QStringLiteral("A%1").arg(1000 + i));
        g.setCellText(r, 3, QStringLiteral("会员%1").arg(i));
        g.setCellNumber(r, 4, i * 10);
        g.setCellNumber(r, 5, 12.5);
        g.setCellText(r, 6, "厦门市思明区鹭江道一号");
        g.setCellText(r, 7, i == 1 ? "此卡已挂失！" : "");
    }
    const int t = g.appendRow();
    g.setCellText(t, 0, "合计：");
    g.setCellText(t, 5, QString::number(members * 12.5));
}

QString printToPdf(const GridControl& g, const QString& dir, QPageLayout::Orientation orientation) {
    const QString path = dir + "/grid.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
    paintGrid(&printer, g);
    return path;
}

// Rows of "name<key>" and the key as a number; counts the rows it was asked
// for. Its sizing reads and those of other threads give them alike.
class KeyedNames final : public GridRowSource {
public:
    void readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) override {
        for (const auto& [row, key] : rows) {
            cells[0].text = QStringLiteral("name%1").arg(key);
            if (columns > 1)
                cells[1].text = key == 7 ? QStringLiteral("-0") : QString::number(key) + QStringLiteral(".5");
            cells += columns;
            ++read;
        }
    }
    bool readLongTexts(const std::vector<std::pair<int, qint64>>& rows, int columns,
                       const std::vector<PlainTextBound>&, GridCell* cells) override {
        readRows(rows, columns, cells);
        return true;
    }
    std::unique_ptr<GridRowSource> threadSource() override { return std::make_unique<KeyedNames>(); }
    int read = 0;
};

// Rows of given cells by key (the key is the index of the row's cells);
// sizing reads leave the texts empty that surely fit.
class KeyedCells final : public GridRowSource {
public:
    enum class Threads { None, Readable, Unreadable }; // what threadSource gives
    explicit KeyedCells(std::vector<std::vector<GridCell>> rows, Threads threads = Threads::None)
        : m_rows(std::make_shared<const std::vector<std::vector<GridCell>>>(std::move(rows))),
          m_threads(threads) {}
    void readRows(const std::vector<std::pair<int, qint64>>& rows, int columns, GridCell* cells) override {
        read(rows, columns, nullptr, cells);
    }
    bool readLongTexts(const std::vector<std::pair<int, qint64>>& rows, int columns,
                       const std::vector<PlainTextBound>& bounds, GridCell* cells) override {
        if (m_unreadable)
            return false;
        read(rows, columns, &bounds, cells);
        ++*m_sizingReads;
        return true;
    }
    std::unique_ptr<GridRowSource> threadSource() override {
        if (m_threads == Threads::None)
            return nullptr;
        auto other = std::make_unique<KeyedCells>(*this);
        other->m_unreadable = m_threads == Threads::Unreadable;
        other->m_sizingReads = m_threadReads;
        return other;
    }
    int sizingReads() const { return *m_sizingReads; }
    int threadReads() const { return *m_threadReads; }

private:
    void read(const std::vector<std::pair<int, qint64>>& rows, int columns,
              const std::vector<PlainTextBound>* bounds, GridCell* cells) const {
        for (const auto& [row, key] : rows) {
            for (int c = 0; c < columns; ++c) {
                cells[c] = (*m_rows)[size_t(key)][size_t(c)];
                if (bounds && !cells[c].isNumber && fitsPlainBound(cells[c].text, (*bounds)[size_t(c)]))
                    cells[c].text.clear();
            }
            cells += columns;
        }
    }
    std::shared_ptr<const std::vector<std::vector<GridCell>>> m_rows;
    Threads m_threads;
    bool m_unreadable = false;
    std::shared_ptr<std::atomic<int>> m_sizingReads = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> m_threadReads = std::make_shared<std::atomic<int>>(0);
};

// The keyed rows as the print reads them, in up to `parts` parts: column 0
// by grid row as shown, "twice" for a row given again.
std::map<int, QString> keyedReadOf(const GridControl& g, int parts) {
    std::map<int, QString> rows;
    const std::unique_ptr<GridKeyedRead> read = g.keyedRead(parts, true);
    if (!read)
        return rows;
    const std::vector<PlainTextBound> bounds(size_t(read->columns())); // no text surely fits
    for (int part = 0; part < read->parts(); ++part) {
        read->readPart(part, bounds, [&](GridRowChunk&& chunk) {
            for (size_t i = 0; i < chunk.rows.size(); ++i) {
                const auto [at, fresh] = rows.emplace(chunk.rows[i], read->shownText(chunk.row(i)[0], 0));
                if (!fresh)
                    at->second = QStringLiteral("twice");
            }
        });
    }
    return rows;
}

GridCell textCell(const QString& text) {
    GridCell cell;
    cell.text = text;
    return cell;
}

GridCell numberCell(double value) {
    GridCell cell;
    cell.number = value;
    cell.isNumber = true;
    return cell;
}

// Holds the sizing reads of other threads until opened, each for `most`
// at most; counts the reads begun.
class ReadGate {
public:
    explicit ReadGate(std::chrono::milliseconds most) : m_most(most) {}
    void pass() {
        ++m_reads;
        std::unique_lock locked(m_lock);
        m_opened.wait_for(locked, m_most, [this] { return m_open; });
    }
    void open() {
        const std::lock_guard locked(m_lock);
        m_open = true;
        m_opened.notify_all();
    }
    int reads() const { return m_reads; }

private:
    std::chrono::milliseconds m_most;
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
    std::atomic<int> m_reads = 0;
};

// Members made from their keys, read as a table's page reads them: sizing
// reads leave the texts empty that surely fit, and other threads read
// from sources of their own, through the gate when there is one.
class MadeRows final : public GridRowSource {
public:
    static constexpr int columns = 5;
    explicit MadeRows(std::shared_ptr<ReadGate> gate = nullptr) : m_gate(std::move(gate)) {}

    static GridCell cellOf(qint64 key, int col) {
        switch (col) {
        case 0:
            return numberCell(double(key));
        case 1:
            return textCell(QStringLiteral("A%1").arg(1000 + key));
        case 2:
            return textCell(QStringLiteral("会员%1").arg(key));
        case 3: // every seventh wraps in its column
            return textCell(key % 7 ? QStringLiteral("鹭江道%1号").arg(key % 300)
                                    : QStringLiteral("福建省厦门市思明区湖滨南路%1号鹭江道").arg(key));
        default:
            return numberCell(double(key % 1000) / 4);
        }
    }
    void readRows(const std::vector<std::pair<int, qint64>>& rows, int cols, GridCell* cells) override {
        read(rows, cols, nullptr, cells);
    }
    bool readLongTexts(const std::vector<std::pair<int, qint64>>& rows, int cols,
                       const std::vector<PlainTextBound>& bounds, GridCell* cells) override {
        if (m_thread && m_gate)
            m_gate->pass();
        read(rows, cols, &bounds, cells);
        return true;
    }
    std::unique_ptr<GridRowSource> threadSource() override {
        auto other = std::make_unique<MadeRows>(m_gate);
        other->m_thread = true;
        return other;
    }

    // Rows read by every source of this kind, on any thread.
    static inline std::atomic<int> rowsRead = 0;

    // A grid of `rows` members under a header row, with a totals row.
    static void fill(GridControl& g, int rows, std::shared_ptr<ReadGate> gate = nullptr) {
        const int widths[] = {50, 80, 80, 110, 70};
        g.setColumnCount(columns);
        for (int c = 0; c < columns; ++c) {
            g.setColumnWidth(c, widths[c]);
            g.setCellText(0, c, QStringLiteral("列%1").arg(c));
        }
        g.setColumnKind(4, ColumnKind::Money);
        g.setRowCount(2);
        g.setHeaderStyle({0, 0, 0, columns - 1});
        g.setCellText(1, 0, "合计：");
        RowKeys keys(static_cast<size_t>(rows));
        std::iota(keys.begin(), keys.end(), 1);
        g.insertKeyedRows(1, std::move(keys), std::make_shared<MadeRows>(std::move(gate)));
        g.setPrintTitle("统计会员详细信息");
        g.setPrintFontName("宋体");
    }

private:
    static void read(const std::vector<std::pair<int, qint64>>& rows, int cols,
                     const std::vector<PlainTextBound>* bounds, GridCell* cells) {
        rowsRead += int(rows.size());
        for (const auto& [row, key] : rows) {
            for (int c = 0; c < cols; ++c) {
                cells[c] = cellOf(key, c);
                if (bounds && !cells[c].isNumber && fitsPlainBound(cells[c].text, (*bounds)[size_t(c)]))
                    cells[c].text.clear();
            }
            cells += cols;
        }
    }
    std::shared_ptr<ReadGate> m_gate;
    bool m_thread = false;
};

// The grid's print set up as the preview sets it, at a resolution that keeps pictures small.
void setUpSmallPrinter(QPrinter& printer, const GridControl& g) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(100);
    setUpGridPrinter(&printer, g);
}

// A page as the preview paints it, at the printer's resolution.
QImage pageImage(const GridPages& pages, const QPrinter& printer, int page) {
    const QPageLayout layout = printer.pageLayout();
    const QRect paper = layout.fullRectPixels(printer.resolution());
    QImage image(paper.size(), QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(printer.resolution() / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(layout.paintRectPixels(printer.resolution()).topLeft() - paper.topLeft());
    pages.paint(&painter, page);
    return image;
}

// The preview's page count label, if it shows one.
QString countLabelText(const QDialog& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().startsWith(u'共'))
            return label->text();
    return {};
}

// The fewest members that fill this many pages on the preview's printer.
int membersForPages(int pages) {
    static std::map<int, int> known;
    if (const auto it = known.find(pages); it != known.end())
        return it->second;
    GridControl g;
    QPrinter printer(QPrinter::HighResolution);
    const auto count = [&](int members) {
        fillMemberLike(g, members);
        setUpGridPrinter(&printer, g);
        return GridPages(g, printer).count();
    };
    int low = 1;
    int high = 1;
    while (count(high) < pages) {
        low = high + 1;
        high *= 2;
    }
    while (low < high) {
        const int middle = (low + high) / 2;
        if (count(middle) < pages)
            low = middle + 1;
        else
            high = middle;
    }
    return known[pages] = low;
}

// The pages of a PDF as pdfinfo counts them, -1 when it cannot.
int pdfinfoPages(const QString& path) {
    QProcess p;
    p.start("pdfinfo", {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    static const QRegularExpression pagesRe(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                            QRegularExpression::MultilineOption);
    const auto m = pagesRe.match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Each printed page's footer, as pdftotext reads it.
QStringList footersOf(const PdfText& pdf) {
    static const QRegularExpression footerRe(QStringLiteral("第 \\d+ 页，共 \\d+ 页"));
    QStringList footers;
    for (const QString& page : pdf.pages)
        footers << footerRe.match(page).captured();
    return footers;
}

// The footers of these pages of a print of `count` pages.
QStringList footersOf(const QList<int>& pages, int count) {
    QStringList footers;
    for (const int page : pages)
        footers << QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(count);
    return footers;
}

QList<int> pagesFromTo(int first, int last) {
    QList<int> pages;
    for (int page = first; first <= last ? page <= last : page >= last; page += first <= last ? 1 : -1)
        pages << page;
    return pages;
}

// The printer as the print dialog leaves it, printing to a PDF file: pages
// from .. to (0: every page), copies.
void setAsTheDialogLeavesIt(QPrinter& printer, const QString& path, int from, int to, int copies,
                            bool collate, bool lastFirst = false) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPrintRange(from > 0 ? QPrinter::PageRange : QPrinter::AllPages);
    printer.setFromTo(from, to);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
}

// A PDF printer that makes the copies itself, as a CUPS printer does: the
// program is to send each page once.
class SelfCopyingEngine final : public QPrintEngine {
public:
    explicit SelfCopyingEngine(QPrintEngine* pdf) : m_pdf(pdf) {}
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override {
        m_pdf->setProperty(key, value);
    }
    QVariant property(PrintEnginePropertyKey key) const override {
        return key == PPK_SupportsMultipleCopies ? QVariant(true) : m_pdf->property(key);
    }
    bool newPage() override { return m_pdf->newPage(); }
    bool abort() override { return m_pdf->abort(); }
    int metric(QPaintDevice::PaintDeviceMetric id) const override { return m_pdf->metric(id); }
    QPrinter::PrinterState printerState() const override { return m_pdf->printerState(); }

private:
    QPrintEngine* m_pdf;
};

class SelfCopyingPrinter final : public QPrinter {
public:
    explicit SelfCopyingPrinter(const QString& path) : QPrinter(QPrinter::HighResolution) {
        m_pdf.setOutputFormat(QPrinter::PdfFormat);
        m_pdf.setOutputFileName(path);
        setEngines(&m_engine, m_pdf.paintEngine());
    }

private:
    QPrinter m_pdf{QPrinter::HighResolution};
    SelfCopyingEngine m_engine{m_pdf.printEngine()};
};

// Texts and numbers under a block of merged cells as the member history's,
// with merges further down: two rows and columns wide, a column four rows
// tall, at the right edge and across the last row.
void fillMerged(GridControl& g) {
    const int widths[] = {150, 170, 120, 60, 80, 100, 90, 70, 110, 60, 80, 130};
    g.setColumnCount(int(std::size(widths)));
    g.setRowCount(60);
    for (int c = 0; c < g.columnCount(); ++c) {
        g.setColumnWidth(c, widths[c]);
        for (int r = 0; r < g.rowCount(); ++r) {
            if (c == 4)
                g.setCellNumber(r, c, r * 2.5);
            else
                g.setCellText(r, c, QStringLiteral("第%1行%2列").arg(r).arg(c));
        }
    }
    g.setTitleStyle({0, 0, 0, 2});
    g.setHeaderStyle({8, 0, 8, g.columnCount() - 1});
    for (const CellRange& m : {CellRange{0, 0, 0, 2}, CellRange{1, 1, 1, 2}, CellRange{5, 0, 5, 1},
                               CellRange{6, 0, 6, 2}, CellRange{7, 0, 7, 2}, CellRange{10, 3, 11, 4},
                               CellRange{14, 1, 17, 1}, CellRange{20, 9, 21, 11}, CellRange{59, 0, 59, 3}})
        g.merge(m);
}

// A grid and, beside it in one window, the table view it replaced showing
// the grid's own model: headers hidden, the grid's merges as spans, its
// column widths, row height and font, its selection and scrolling.
class GridBesideTable {
public:
    explicit GridBesideTable(QSize size) : grid(new GridControl(&window)), table(new QTableView(&window)) {
        fillMerged(*grid);
        table->setModel(grid->model());
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->verticalHeader()->setMinimumSectionSize(1);
        table->verticalHeader()->setDefaultSectionSize(grid->rowHeight());
        for (int c = 0; c < grid->columnCount(); ++c)
            table->setColumnWidth(c, grid->columnWidth(c));
        for (const CellRange& m : grid->merges())
            table->setSpan(m.top, m.left, m.bottom - m.top + 1, m.right - m.left + 1);
        table->setFont(grid->font());
        table->setWordWrap(false);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        table->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        grid->setGeometry(QRect(QPoint(0, 0), size));
        table->setGeometry(QRect(QPoint(size.width() + 20, 0), size));
        window.resize(2 * size.width() + 20, size.height());
    }
    std::array<QAbstractItemView*, 2> views() const { return {grid, table}; }

    // What the two show differently, in words; empty when they are alike
    // to the pixel, each drawn with the focus.
    QString difference() {
        const auto cell = [](const QModelIndex& i) {
            return QStringLiteral("(%1,%2)").arg(i.row()).arg(i.column());
        };
        const auto selected = [&](const QAbstractItemView* view) {
            QModelIndexList indexes = view->selectionModel()->selectedIndexes();
            std::sort(indexes.begin(), indexes.end());
            QStringList cells;
            for (const QModelIndex& i : indexes)
                cells << cell(i);
            return cells.join(' ');
        };
        const auto bar = [](const QScrollBar* b) {
            return QStringLiteral("%1 of %2..%3, page %4")
                .arg(b->value())
                .arg(b->minimum())
                .arg(b->maximum())
                .arg(b->pageStep());
        };
        QStringList found;
        const auto compare = [&](const char* what, const QString& ofGrid, const QString& ofTable) {
            if (ofGrid != ofTable)
                found << QStringLiteral("%1: grid %2, table %3").arg(QLatin1String(what), ofGrid, ofTable);
        };
        compare("current", cell(grid->currentIndex()), cell(table->currentIndex()));
        compare("selected", selected(grid), selected(table));
        compare("vertical bar", bar(grid->verticalScrollBar()), bar(table->verticalScrollBar()));
        compare("horizontal bar", bar(grid->horizontalScrollBar()), bar(table->horizontalScrollBar()));
        if (found.isEmpty()) {
            grid->setFocus();
            const QImage ofGrid = grid->grab().toImage();
            table->setFocus();
            if (ofGrid != table->grab().toImage())
                found << QStringLiteral("the pictures differ");
        }
        return found.join(QStringLiteral("; "));
    }

    QWidget window;
    GridControl* grid;
    QTableView* table;
};

// Plays a step of a key, click or scroll sequence on the view: a key as
// "Down" or "Ctrl+End", "click row col" (the cell's middle), "clickAt x y"
// (viewport pixels, negative ones from the right or bottom edge), "wheel n"
// and "hwheel n" (notches, negative: down or right) or "vdrag px" and
// "hdrag px" (a scroll bar's slider dragged by the pixels); "pressScrolls n"
// makes every later press scroll n columns across itself.
void playStep(QAbstractItemView* view, const QString& step) {
    const QStringList words = step.split(QLatin1Char(' '));
    const auto number = [&](int i) { return words.at(i).toInt(); };
    const QString& what = words.first();
    if (what == QLatin1String("pressScrolls")) {
        QObject::connect(view, &QAbstractItemView::pressed, view, [view, by = number(1)] {
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + by);
        });
    } else if (what == QLatin1String("click")) {
        const QRect cell = view->visualRect(view->model()->index(number(1), number(2)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    } else if (what == QLatin1String("clickAt")) {
        const QSize room = view->viewport()->size();
        const int x = number(1) < 0 ? room.width() + number(1) : number(1);
        const int y = number(2) < 0 ? room.height() + number(2) : number(2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(x, y));
    } else if (what == QLatin1String("wheel") || what == QLatin1String("hwheel")) {
        turnWheel(view->viewport(), number(1),
                  what == QLatin1String("wheel") ? Qt::Vertical : Qt::Horizontal);
    } else if (what == QLatin1String("vdrag")) {
        dragSlider(view->verticalScrollBar(), number(1));
    } else if (what == QLatin1String("hdrag")) {
        dragSlider(view->horizontalScrollBar(), number(1));
    } else {
        static const std::map<QString, Qt::Key> keys{{"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},
                                                     {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},
                                                     {"Tab", Qt::Key_Tab},     {"Backtab", Qt::Key_Backtab},
                                                     {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
                                                     {"PgUp", Qt::Key_PageUp}, {"PgDn", Qt::Key_PageDown}};
        QString key = what;
        Qt::KeyboardModifiers modifiers;
        if (key.startsWith(QLatin1String("Ctrl+"))) {
            modifiers = Qt::ControlModifier;
            key = key.mid(5);
        }
        QTest::keyClick(view, keys.at(key), modifiers);
    }
}

} // namespace

class TestGridControl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void headerRowIsAnOrdinaryRow();
    void appendAndInsertRows();
    void cellsKeepTextOrNumber_data();
    void cellsKeepTextOrNumber();
    void textReadAsNumber();
    void writesOutsideTheGridAreIgnored();
    void rowCountCutsAndGrows();
    void mergeShowsOneCell();
    void clearKeepsShapeAndKinds();
    void keyedRowsAreReadWhenRead_data();
    void keyedRowsAreReadWhenRead();
    void editsAroundKeyedRows_data();
    void editsAroundKeyedRows();
    void keyedReadGivesEveryKeyedRowOnce_data();
    void keyedReadGivesEveryKeyedRowOnce();
    void bulkUpdateTellsTheViewOnce();
    void activationByDoubleClickAndEnter();
    void millionRowsScrollToTheirEnd();
    void keysMoveAcrossAMerge();
    void viewMatchesTheTableItReplaced_data();
    void viewMatchesTheTableItReplaced();
    void printsTitleRowsAndTotals();
    void printFitsColumnsToPageWidth();
    void printRepeatsHeaderOnEveryPage();
    void printsMergedTitleBlock();
    void previewOpensWithTitleAndFont();
    void previewOfManyPagesPrintsEveryPage();
    void printsThePagesAndCopiesAsked_data();
    void printsThePagesAndCopiesAsked();
    void printerThatMakesCopiesGetsEachPageOnce();
    void printDialogOffersWhatIsCarriedOut();
    void keyedRowsPrintAsHeldRows_data();
    void keyedRowsPrintAsHeldRows();
    void measuringShortcutsMatchTheLayout();
    void countLaterGivesTheLayoutOfCountNow_data();
    void countLaterGivesTheLayoutOfCountNow();
    void printStartedWhileCountingPrintsEveryPage();
    void closingWhileCountingStopsTheCount();
};

void TestGridControl::headerRowIsAnOrdinaryRow() {
    GridControl g;
    fillMemberLike(g, 2);
    // No header sections of the view's own: row 0 is the top row of the viewport.
    QCOMPARE(g.visualRect(g.model()->index(0, 2)).top(), 0);
    QCOMPARE(g.indexAt(QPoint(1, 1)).row(), 0);
    QCOMPARE(g.rowCount(), 4); // header, two members, totals
    QCOMPARE(g.cellText(0, 2), "卡号");
    QCOMPARE(g.cell(0, 2).style, CellStyle::Header);
    QCOMPARE(g.cell(1, 2).style, CellStyle::Plain);
    QCOMPARE(g.model()->rowCount(), 4); // row 0 is a row of the view, not a header section
    QCOMPARE(g.model()->data(g.model()->index(0, 3)).toString(), "姓名");
    QCOMPARE(g.columnWidth(6), 200);
    // Cells cannot be edited.
    QVERIFY(!(g.model()->flags(g.model()->index(1, 3)) & Qt::ItemIsEditable));
}

void TestGridControl::appendAndInsertRows() {
    GridControl g;
    g.setColumnCount(2);
    g.setRowCount(1);
    g.setCellText(0, 0, "编号");
    QCOMPARE(g.appendRow(), 1);
    g.setCellText(1, 0, "a");
    QCOMPARE(g.appendRow(), 2);
    g.setCellText(2, 0, "c");
    g.merge({2, 0, 2, 1});

    g.insertRow(2);
    g.setCellText(2, 0, "b");
    QCOMPARE(g.rowCount(), 4);
    QStringList column;
    for (int r = 0; r < g.rowCount(); ++r)
        column << g.cellText(r, 0);
    QCOMPARE(column, QStringList({"编号", "a", "b", "c"}));
    QCOMPARE(g.cellText(2, 1), ""); // the new row is empty
    // The merge moved down with its row, on screen too.
    QCOMPARE(g.merges(), std::vector<CellRange>({{3, 0, 3, 1}}));
    QCOMPARE(g.columnSpan(3, 0), 2);
    QCOMPARE(g.columnSpan(2, 0), 1);

    g.insertRow(g.rowCount()); // at the end: appends
    QCOMPARE(g.rowCount(), 5);
    QCOMPARE(g.cellText(3, 0), "c");
}

void TestGridControl::cellsKeepTextOrNumber_data() {
    QTest::addColumn<ColumnKind>("kind");
    QTest::addColumn<QVariant>("written"); // QString: setCellText, double: setCellNumber
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("number"); // cellNumber: a text cell read as a number

    QTest::newRow("text column, text") << ColumnKind::Text << QVariant("张三") << "张三" << false << 0.0;
    QTest::newRow("text column, digits stay text")
        << ColumnKind::Text << QVariant("0592") << "0592" << false << 592.0;
    QTest::newRow("text column, number") << ColumnKind::Text << QVariant(12.5) << "12.5" << true << 12.5;
    QTest::newRow("numeric, float sum")
        << ColumnKind::Numeric << QVariant(0.1 + 0.2) << "0.3" << true << 0.1 + 0.2;
    QTest::newRow("numeric, large whole")
        << ColumnKind::Numeric << QVariant(100000.0) << "100000" << true << 1e5;
    QTest::newRow("numeric, text of a number") << ColumnKind::Numeric << QVariant("7") << "7" << true << 7.0;
    QTest::newRow("money, number") << ColumnKind::Money << QVariant(12.5) << "12.50" << true << 12.5;
    QTest::newRow("money, half up") << ColumnKind::Money << QVariant(1.005) << "1.01" << true << 1.005;
    QTest::newRow("money, zero") << ColumnKind::Money << QVariant(0.0) << "0.00" << true << 0.0;
    QTest::newRow("money, no minus zero")
        << ColumnKind::Money << QVariant(-0.001) << "0.00" << true << -0.001;
    QTest::newRow("money, negative") << ColumnKind::Money << QVariant(-3.456) << "-3.46" << true << -3.456;
    QTest::newRow("money, text of a number")
        << ColumnKind::Money << QVariant("12.5") << "12.50" << true << 12.5;
    QTest::newRow("money, caption") << ColumnKind::Money << QVariant("消费金额") << "消费金额" << false
                                    << 0.0;
    QTest::newRow("money, amount with unit")
        << ColumnKind::Money << QVariant("37.5元") << "37.5元" << false << 0.0;
    QTest::newRow("money, empty") << ColumnKind::Money << QVariant("") << "" << false << 0.0;
}

void TestGridControl::cellsKeepTextOrNumber() {
    QFETCH(ColumnKind, kind);
    QFETCH(QVariant, written);
    QFETCH(QString, shown);
    QFETCH(bool, isNumber);
    QFETCH(double, number);

    GridControl g;
    g.setColumnCount(2);
    g.setRowCount(2);
    g.setColumnKind(1, kind);
    if (written.typeId() == QMetaType::QString)
        g.setCellText(1, 1, written.toString());
    else
        g.setCellNumber(1, 1, written.toDouble());

    QCOMPARE(g.cellText(1, 1), shown);
    QCOMPARE(g.model()->data(g.model()->index(1, 1)).toString(), shown); // what the screen shows
    QCOMPARE(g.cell(1, 1).isNumber, isNumber);
    if (isNumber)
        QCOMPARE(g.cell(1, 1).number, number); // the exact value, not its rounded text
    QCOMPARE(g.cellNumber(1, 1), number);
    if (!isNumber)
        QCOMPARE(g.cell(1, 1).text, written.toString());
    const int align = g.model()->data(g.model()->index(1, 1), Qt::TextAlignmentRole).toInt();
    QCOMPARE(bool(align & Qt::AlignRight), isNumber);
}

void TestGridControl::textReadAsNumber() {
    GridControl g;
    g.setColumnCount(1);
    g.setRowCount(5);
    g.setCellText(0, 0, "3.5");
    g.setCellText(1, 0, " -2 ");
    g.setCellText(2, 0, "12abc");
    g.setCellText(3, 0, "合计：");
    g.setCellNumber(4, 0, 4.25);
    QCOMPARE(g.cellNumber(0, 0), 3.5);
    QCOMPARE(g.cellNumber(1, 0), -2.0);
    QCOMPARE(g.cellNumber(2, 0), 0.0);
    QCOMPARE(g.cellNumber(3, 0), 0.0);
    QCOMPARE(g.cellNumber(4, 0), 4.25);
}

void TestGridControl::writesOutsideTheGridAreIgnored() {
    GridControl g;
    g.setColumnCount(2);
    g.setRowCount(2);
    g.setCellText(2, 0, "x");
    g.setCellText(0, 2, "x");
    g.setCellNumber(-1, 0, 1);
    g.setHeaderStyle({1, 1, 5, 5}); // clipped to the grid
    g.merge({5, 5, 6, 6});
    QCOMPARE(g.rowCount(), 2);
    QCOMPARE(g.columnCount(), 2);
    QCOMPARE(g.cellText(2, 0), "");
    QCOMPARE(g.cellNumber(-1, 0), 0.0);
    QCOMPARE(g.cell(1, 1).style, CellStyle::Header);
    QVERIFY(g.merges().empty());
}

void TestGridControl::rowCountCutsAndGrows() {
    GridControl g;
    fillMemberLike(g, 3);
    g.merge({4, 0, 4, 3});
    g.setRowCount(1); // "only the header stays"
    QCOMPARE(g.rowCount(), 1);
    QCOMPARE(g.cellText(0, 0), "编号");
    QVERIFY(g.merges().empty());
    g.setRowCount(3);
    QCOMPARE(g.cellText(1, 2), ""); // rows come back empty
    QCOMPARE(g.cellText(2, 0), "");
    QCOMPARE(g.columnSpan(4, 0), 1);
}

void TestGridControl::mergeShowsOneCell() {
    GridControl g;
    g.setColumnCount(3);
    g.setRowCount(8);
    g.merge({0, 0, 0, 2});
    g.setTitleStyle({0, 0, 0, 2});
    g.setCellText(0, 0, "会员详细记录信息表");
    g.merge({1, 1, 1, 2});
    QCOMPARE(g.columnSpan(0, 0), 3);
    QCOMPARE(g.columnSpan(1, 1), 2);
    QVERIFY(g.mergeAt(0, 2));
    QCOMPARE(*g.mergeAt(0, 2), CellRange({0, 0, 0, 2}));
    QVERIFY(!g.mergeAt(1, 0));
    QCOMPARE(g.cell(0, 0).style, CellStyle::Title);
    QVERIFY(g.model()->data(g.model()->index(0, 0), Qt::FontRole).value<QFont>().bold());

    // A merge replaces the merges it overlaps; a single cell undoes them.
    g.merge({0, 1, 1, 1});
    QCOMPARE(g.merges(), std::vector<CellRange>({{0, 1, 1, 1}}));
    QCOMPARE(g.columnSpan(0, 0), 1);
    QCOMPARE(g.rowSpan(0, 1), 2);
    g.merge({1, 1, 1, 1});
    QVERIFY(g.merges().empty());
    QCOMPARE(g.rowSpan(0, 1), 1);
}

void TestGridControl::clearKeepsShapeAndKinds() {
    GridControl g;
    fillMemberLike(g, 2);
    g.merge({3, 0, 3, 3});
    const int rows = g.rowCount();
    g.clear();
    QCOMPARE(g.rowCount(), rows);
    QCOMPARE(g.columnCount(), 8);
    QCOMPARE(g.columnWidth(6), 200);
    QCOMPARE(g.columnKind(5), ColumnKind::Money);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < g.columnCount(); ++c) {
            QCOMPARE(g.cellText(r, c), "");
            QVERIFY(!g.cell(r, c).isNumber);
            QCOMPARE(g.cell(r, c).style, CellStyle::Plain);
        }
    QVERIFY(g.merges().empty());
    QCOMPARE(g.columnSpan(3, 0), 1);
    // The search path: clear, header only, refill; the money column still shows two decimals.
    g.setRowCount(1);
    g.setCellNumber(g.appendRow(), 5, 3);
    QCOMPARE(g.cellText(1, 5), "3.00");
}

// Beyond 4 MB of keys the grid keeps its rows in large pages of their own.
void TestGridControl::keyedRowsAreReadWhenRead_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("in small pages") << 100000;
    QTest::newRow("in large pages") << 700000;
}
void TestGridControl::keyedRowsAreReadWhenRead() {
    QFETCH(int, count);
    GridControl g;
    g.setColumnCount(2);
    g.setColumnKind(1, ColumnKind::Money);
    g.setRowCount(2);
    g.setCellText(0, 0, "header");
    g.setCellText(1, 0, "totals");
    auto source = std::make_shared<KeyedNames>();
    RowKeys keys;
    for (qint64 k = 1; k <= count; ++k)
        keys.push_back(k * 10 - 3);
    g.insertKeyedRows(1, keys, source);
    QCOMPARE(g.rowCount(), count + 2);
    QCOMPARE(source->read, 0);
    QCOMPARE(g.cellText(0, 0), "header");
    QCOMPARE(g.cellText(1, 0), "name7");
    // A typed column takes a plain decimal text as its number, "-0" as 0.
    QVERIFY(g.cell(1, 1).isNumber);
    QCOMPARE(g.cellText(1, 1), "0.00");
    QCOMPARE(g.cellText(2, 1), "17.50");
    QCOMPARE(g.cellText(count + 1, 0), "totals");
    QCOMPARE(g.cellText(count, 0), QStringLiteral("name%1").arg(qint64(count) * 10 - 3));
    QVERIFY(source->read < 1000); // the blocks read, not every row
    // Written, a row is the grid's own; inserting above moves every row down.
    g.setCellText(3, 0, "changed");
    g.insertRow(1);
    QCOMPARE(g.cellText(4, 0), "changed");
    QCOMPARE(g.cellText(3, 0), "name17");
    QCOMPARE(g.cellText(3, 1), "17.50");
    QCOMPARE(g.cellText(1, 0), "");
    // Cut away and cleared, the keyed rows are gone.
    g.setRowCount(5);
    QCOMPARE(g.cellText(4, 0), "changed");
    g.clear();
    QCOMPARE(g.cellText(3, 0), "");
    QCOMPARE(g.rowCount(), 5);
}

// Held rows and further keyed rows put before, among and after the keyed
// rows of a listing, and a cut through them: every row still shows what a
// plain list of the rows says it does.
void TestGridControl::editsAroundKeyedRows_data() {
    // The edits: h<at> a held row, k<at> the keys 1001 and 1002, w<row> a
    // write, c<rows> a cut. What shows: column 0 of every row, "-" if empty.
    QTest::addColumn<QString>("edits");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char* name, const char* edits, const char* shown) {
        QTest::newRow(name) << QString::fromLatin1(edits) << QString::fromLatin1(shown);
    };
    row("held before", "h0", "-,top,name11,name12,name13,end");
    row("held among", "h2", "top,name11,-,name12,name13,end");
    row("held after", "h4", "top,name11,name12,name13,-,end");
    row("keys before", "k0", "name1001,name1002,top,name11,name12,name13,end");
    row("keys at the listing", "k1", "top,name1001,name1002,name11,name12,name13,end");
    row("keys among", "k3", "top,name11,name12,name1001,name1002,name13,end");
    row("keys after", "k5", "top,name11,name12,name13,end,name1001,name1002");
    row("written, then held among", "w2,h2", "top,name11,-,written,name13,end");
    row("cut through", "c3", "top,name11,name12");
    row("cut above, then keys", "c1,k1", "top,name1001,name1002");
    row("cut through, then held", "c2,h2", "top,name11,-");
}

void TestGridControl::editsAroundKeyedRows() {
    QFETCH(QString, edits);
    QFETCH(QString, shown);
    GridControl g;
    g.setColumnCount(1);
    g.setRowCount(2);
    g.setCellText(0, 0, "top");
    g.setCellText(1, 0, "end");
    auto source = std::make_shared<KeyedNames>();
    g.insertKeyedRows(1, RowKeys{11, 12, 13}, source);
    for (const QString& edit : edits.split(',')) {
        const int at = edit.mid(1).toInt();
        switch (edit[0].unicode()) {
        case 'h':
            g.insertRow(at);
            break;
        case 'k':
            g.insertKeyedRows(at, RowKeys{1001, 1002}, source);
            break;
        case 'w':
            g.setCellText(at, 0, "written");
            break;
        case 'c':
            g.setRowCount(at);
            break;
        }
    }
    QStringList rows;
    std::map<int, QString> keyed; // the rows still read by key
    for (int r = 0; r < g.rowCount(); ++r) {
        rows << (g.cellText(r, 0).isEmpty() ? QStringLiteral("-") : g.cellText(r, 0));
        if (rows.last().startsWith("name"))
            keyed.emplace(r, rows.last());
    }
    QCOMPARE(rows.join(','), shown);
    // The print reads those and no others, whole or in parts.
    QCOMPARE(keyedReadOf(g, 1), keyed);
    QCOMPARE(keyedReadOf(g, 3), keyed);
}

// A long listing with held rows among its keyed rows, read in chunks and
// parts that begin and end inside its runs of keys: every keyed row once,
// with its own key's cells.
void TestGridControl::keyedReadGivesEveryKeyedRowOnce_data() {
    QTest::addColumn<int>("parts");
    QTest::newRow("one part") << 1;
    QTest::newRow("in parts") << 3;
}

void TestGridControl::keyedReadGivesEveryKeyedRowOnce() {
    QFETCH(int, parts);
    GridControl g;
    MadeRows::fill(g, 10000); // rows 1 to 10000, the totals below
    g.insertRow(3000);
    const std::set<int> held{1, 3000, 4096, 4097, 5000, 10001};
    for (const int r : held)
        g.setCellText(r, 1, "written");
    std::map<int, QString> keyed;
    for (int r = 1; r <= 10001; ++r)
        if (!held.contains(r))
            keyed.emplace(r, g.cellText(r, 0));
    const std::unique_ptr<GridKeyedRead> read = g.keyedRead(parts, true);
    QVERIFY(read);
    QCOMPARE(read->parts(), parts);
    QCOMPARE(keyedReadOf(g, parts), keyed);
}

void TestGridControl::bulkUpdateTellsTheViewOnce() {
    GridControl g;
    g.setColumnCount(3);
    g.setRowCount(1);
    g.show();
    QSignalSpy resets(g.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(g.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changes(g.model(), &QAbstractItemModel::dataChanged);
    {
        GridUpdate update(&g);
        GridUpdate nested(&g);
        g.reserveRows(1001);
        for (int i = 1; i <= 1000; ++i) {
            const int r = g.appendRow();
            g.setCellNumber(r, 0, i);
            g.setCellText(r, 1, QStringLiteral("会员%1").arg(i));
        }
        g.merge({1000, 0, 1000, 2});
        QCOMPARE(resets.count(), 0);
    }
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserts.count(), 0);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(g.rowCount(), 1001);
    QCOMPARE(g.model()->rowCount(), 1001);
    QCOMPARE(g.cellText(500, 1), "会员500");
    QCOMPARE(g.columnSpan(1000, 0), 3); // merges made during the update reach the view at its end
    // Outside an update every change is told at once.
    g.appendRow();
    QCOMPARE(inserts.count(), 1);
}

// A listing of a million members: every row one height, the last one
// reached by scrolling, where it meets the viewport's bottom edge as a
// table's last row does, and the view finds its rows from the point.
void TestGridControl::millionRowsScrollToTheirEnd() {
    GridControl g;
    MadeRows::fill(g, 1'000'000);
    g.resize(400, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    const int rows = g.rowCount();
    QCOMPARE(rows, 1'000'002);
    const int height = g.rowHeight();
    QVERIFY(height > 0);
    QCOMPARE(g.visualRect(g.model()->index(7, 1)).top(), 7 * height);
    QCOMPARE(g.indexAt(QPoint(10, 7 * height + 1)).row(), 7);

    g.setCurrentCell(rows - 1, 0);
    const QRect last = g.visualRect(g.model()->index(rows - 1, 0));
    QCOMPARE(last.bottom() + 1 + 1, g.viewport()->height()); // the grid line below it included
    QCOMPARE(g.indexAt(QPoint(10, g.viewport()->height() - 2)).row(), rows - 1);
    QCOMPARE(g.cellText(rows - 2, 2), "会员1000000");
    // A change of every row draws the shown rows again, and reads no more
    // of them than a screenful's blocks.
    const int readBefore = MadeRows::rowsRead;
    g.setFont(QFont(g.font().family(), g.font().pointSize() + 1));
    g.grab();
    QVERIFY2(MadeRows::rowsRead - readBefore <= 256,
             qPrintable(QString::number(MadeRows::rowsRead - readBefore)));
    QVERIFY(g.rowHeight() > height);

    QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(g.currentRow(), 0);
    QCOMPARE(g.visualRect(g.model()->index(0, 0)).top(), 0);
    QTest::keyClick(&g, Qt::Key_PageDown);
    QVERIFY(g.currentRow() > 1);
    QCOMPARE(g.indexAt(g.visualRect(g.model()->index(g.currentRow(), 0)).center()).row(), g.currentRow());
}

// Arrows step over a merged cell as over one cell, keeping the row or
// column they came by, and a click anywhere in it selects the rows it covers.
void TestGridControl::keysMoveAcrossAMerge() {
    GridControl g;
    g.setColumnCount(4);
    g.setRowCount(6);
    g.merge({1, 1, 2, 2});
    g.resize(500, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCOMPARE(g.visualRect(g.model()->index(2, 2)), g.visualRect(g.model()->index(1, 1)));
    QCOMPARE(g.rowSpan(2, 2), 2);
    QCOMPARE(g.columnSpan(2, 1), 2);

    const QRect merged = g.visualRect(g.model()->index(1, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, merged.bottomRight() - QPoint(2, 2));
    QCOMPARE(g.currentIndex(), g.model()->index(1, 1)); // the merge, by its top-left cell
    QList<int> selected;
    for (const QModelIndex& row : g.selectionModel()->selectedRows())
        selected << row.row();
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, QList<int>({1, 2}));

    g.setCurrentCell(0, 1);
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.currentIndex(), g.model()->index(1, 1));
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.currentIndex(), g.model()->index(3, 1));
    QTest::keyClick(&g, Qt::Key_Up);
    QCOMPARE(g.currentIndex(), g.model()->index(1, 1));
    // The cursor came into the merge by its lower row and column 1: it goes
    // on from there, as a table's does.
    QTest::keyClick(&g, Qt::Key_Right);
    QCOMPARE(g.currentIndex(), g.model()->index(2, 3));
    QTest::keyClick(&g, Qt::Key_Left);
    QCOMPARE(g.currentIndex(), g.model()->index(1, 1));
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.currentIndex(), g.model()->index(3, 2));
}

// The grid shows, scrolls and moves as the table view it replaced: the same
// steps played in both leave the same current cell, selection, scroll bars
// and picture.
void TestGridControl::viewMatchesTheTableItReplaced_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("steps");
    const auto row = [](const char* name, int r, int c, const char* steps) {
        QTest::newRow(name) << r << c << QString::fromLatin1(steps).split(QLatin1Char(','));
    };
    row("up and down through the title block", 2, 2, "Up,Down,Up,Up,Down,Down,Down");
    row("down through merged rows", 4, 1, "Down,Down,Down,Down,Down,Up,Up,Up,Up,Up");
    row("down from a merge's right part", 1, 2, "Down,Up,Up,Down,Down,Down");
    row("left and right across merges", 5, 2, "Left,Left,Right,Right,Up,Right,Left,Down,Left");
    row("a merge two rows tall", 9, 4, "Down,Down,Left,Right,Right,Up,Up,Left");
    row("a merge four rows tall", 13, 1, "Down,Down,Right,Left,Left,Right,Down,Up,Up,Up");
    row("tab and backtab through merges", 0, 0, "Tab,Tab,Tab,Backtab,Backtab,Backtab,Backtab,Tab");
    row("tab wraps at the last cell", 58, 10, "Tab,Tab,Tab,Backtab,Backtab,Backtab,Backtab,Backtab,Backtab");
    row("home and end", 6, 2, "Home,End,Up,Home,Down,Ctrl+End,Ctrl+Home,End,Down");
    row("page down and up", 0, 1, "PgDn,PgDn,PgDn,Down,PgUp,Left,PgUp,PgUp,PgDn");
    row("pages through a tall merge", 12, 1, "PgDn,Down,PgDn,PgUp,Up,PgUp");
    row("to the right edge and its merge", 19, 8, "Right,Right,Down,Left,Right,Down,Right,Up,Tab,Tab");
    row("the last row and its merge", 57, 2, "Ctrl+End,Up,Down,Left,Up,Ctrl+Home,Ctrl+End,PgUp,PgDn");
    row("a click in a merge, then keys", 12, 0, "click 11 4,Down,Up,Right,Left,Left,click 6 1,Down");
    row("a click then the wheel", 0, 0, "click 5 2,wheel -3,wait,Down");
    row("a click then the wheel across", 0, 0, "click 3 1,hwheel -2,wait,Right");
    row("a click then the vertical bar", 0, 0, "click 5 2,vdrag 40,wait,Up");
    row("a click then the horizontal bar", 0, 0, "click 4 1,hdrag 120,wait,Left");
    row("a click on half-hidden cells", 0, 0, "clickAt -8 -4,wait,clickAt -4 30,wait");
    // A scroll the press makes itself leaves its cell's delayed scroll due.
    row("a click whose press scrolls", 0, 0, "pressScrolls 2,click 3 0,wait,click 2 2,wheel -1,wait");
    row("a click, a wait, then the wheel", 0, 0, "click 5 2,wait,wheel -3,click 14 0,wheel 2,wait");
    row("a wheel, a click, then keys", 0, 0, "wheel -5,click 20 2,wait,PgDn,Right,Right,Right");
}

void TestGridControl::viewMatchesTheTableItReplaced() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, steps);
    GridBesideTable views(QSize(460, 250));
    views.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&views.window));
    for (QAbstractItemView* view : views.views())
        view->setCurrentIndex(view->model()->index(row, column));
    QString difference = views.difference();
    QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("at the start: ") + difference));
    for (int i = 0; i < steps.size(); ++i) {
        // A wait lets a click's delayed scroll to its cell come due.
        if (steps[i] == QLatin1String("wait"))
            QTest::qWait(QApplication::doubleClickInterval() + 400);
        else
            for (QAbstractItemView* view : views.views())
                playStep(view, steps[i]);
        difference = views.difference();
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("step %1 (%2): %3").arg(i + 1).arg(steps[i], difference)));
    }
}

void TestGridControl::activationByDoubleClickAndEnter() {
    GridControl g;
    fillMemberLike(g, 3);
    g.resize(800, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy activated(&g, &GridControl::cellActivated);

    const QRect cell = g.visualRect(g.model()->index(2, 3));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(g.currentRow(), 2);
    QCOMPARE(activated.count(), 0); // a single click only selects
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 2);
    QCOMPARE(activated.at(0).at(1).toInt(), 3);

    g.setCurrentCell(3, 1);
    QTest::keyClick(&g, Qt::Key_Return);
    QCOMPARE(activated.count(), 2);
    QCOMPARE(activated.at(1).at(0).toInt(), 3);
    QCOMPARE(g.currentRow(), 3);

    GridControl empty;
    QCOMPARE(empty.currentRow(), -1);
}

void TestGridControl::printsTitleRowsAndTotals() {
    QTemporaryDir dir;
    GridControl g;
    fillMemberLike(g, 3);
    g.setPrintTitle("统计会员详细信息");
    g.setPrintFontName("宋体");
    const PdfText pdf = readPdf(printToPdf(g, dir.path(), QPageLayout::Portrait));
    QCOMPARE(pdf.pages.size(), 1);
    const QString text = pdf.all();
    for (const char* expected : {"统计会员详细信息", "卡号", "可用金额", "会员1", "会员3", "A1002", "积分卡",
                                 "此卡已挂失！", "12.50", "37.5", "合计：", "第 1 页，共 1 页"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The title on top, then the header, the rows in order, the totals last.
    QVERIFY(pdf.top("统计会员详细信息") >= 0);
    QVERIFY(pdf.top("统计会员详细信息") < pdf.top("卡号"));
    QVERIFY(pdf.top("卡号") < pdf.top("会员1"));
    QVERIFY(pdf.top("会员1") < pdf.top("会员3"));
    QVERIFY(pdf.top("会员3") < pdf.top("合计："));
    // The Song face stands in for 宋体, so Chinese is set in a Chinese font.
    QVERIFY2(pdf.fonts.contains("CJKsc"), qPrintable(pdf.fonts));
}

void TestGridControl::printFitsColumnsToPageWidth() {
    QTemporaryDir dir;
    GridControl g;
    fillMemberLike(g, 2);
    // Far wider than the page: 16 columns of 150 pixels.
    g.setColumnCount(16);
    for (int c = 0; c < 16; ++c) {
        g.setColumnWidth(c, 150);
        g.setCellText(1, c, QStringLiteral("列%1").arg(c));
    }
    g.setPrintFontName("宋体");
    const PdfText pdf = readPdf(printToPdf(g, dir.path(), QPageLayout::Landscape));
    QVERIFY(!pdf.pageWidths.isEmpty());
    double right = 0;
    double firstLeft = -1, lastLeft = -1;
    for (const PdfWord& w : pdf.words) {
        right = std::max(right, w.xMax);
        if (w.text == "列0")
            firstLeft = w.xMin;
        if (w.text == "列15")
            lastLeft = w.xMin;
    }
    QVERIFY(firstLeft >= 0 && lastLeft > firstLeft);
    QVERIFY2(right <= pdf.pageWidths[0], qPrintable(QString::number(right)));
    // Equal widths on screen give equal widths on paper: the last column starts 15/16 across.
    const double column = (lastLeft - firstLeft) / 15;
    QVERIFY(column > pdf.pageWidths[0] / 20);
}

void TestGridControl::printRepeatsHeaderOnEveryPage() {
    QTemporaryDir dir;
    GridControl g;
    fillMemberLike(g, 150);
    g.setPrintTitle("统计会员详细信息");
    g.setPrintFontName("宋体");
    const PdfText pdf = readPdf(printToPdf(g, dir.path(), QPageLayout::Portrait));
    QVERIFY(pdf.pages.size() >= 3);
    for (int i = 0; i < pdf.pages.size(); ++i) {
        const QString& page = pdf.pages[i];
        QVERIFY2(page.contains("可用金额"), qPrintable(QString::number(i)));
        QVERIFY(page.contains(QStringLiteral("第 %1 页，共 %2 页").arg(i + 1).arg(pdf.pages.size())));
        QCOMPARE(page.contains("统计会员详细信息"), i == 0); // the title only over the first page
    }
    // Every member once, none lost at a page break.
    for (int m = 1; m <= 150; ++m) {
        int seen = 0;
        for (const PdfWord& w : pdf.words)
            seen += w.text == QStringLiteral("会员%1").arg(m);
        QVERIFY2(seen == 1, qPrintable(QString::number(m)));
    }
    QVERIFY(pdf.pages.last().contains("合计："));
}

void TestGridControl::printsMergedTitleBlock() {
    QTemporaryDir dir;
    GridControl g;
    g.setColumnCount(3);
    g.setColumnWidth(0, 150);
    g.setColumnWidth(1, 170);
    g.setColumnWidth(2, 368);
    g.setRowCount(3);
    g.merge({0, 0, 0, 2});
    g.setTitleStyle({0, 0, 0, 2});
    g.setCellText(0, 0, "会员详细记录信息表");
    g.merge({2, 0, 2, 2});
    g.setCellText(1, 0, "卡类型：积分卡");
    g.setPrintFontName("宋体");
    g.setCellText(2, 0, "联系地址：" + QString(40, QChar(u'长')) + "路"); // wider than all three columns
    const PdfText pdf = readPdf(printToPdf(g, dir.path(), QPageLayout::Portrait));
    // The merged title stands centred over the three columns, not within column 0.
    double titleLeft = -1, titleRight = -1;
    for (const PdfWord& w : pdf.words)
        if (w.text.contains("会员详细记录信息表")) {
            titleLeft = w.xMin;
            titleRight = w.xMax;
        }
    QVERIFY(titleLeft >= 0);
    const double middle = pdf.pageWidths[0] / 2;
    QVERIFY2(std::abs((titleLeft + titleRight) / 2 - middle) < 20, qPrintable(QString::number(titleLeft)));
    // A long text wraps inside its merged cell instead of being cut.
    const QString text = pdf.all().remove('\n');
    QVERIFY(text.contains("卡类型：积分卡"));
    QVERIFY(text.contains("长路"));
}

void TestGridControl::previewOpensWithTitleAndFont() {
    GridControl g;
    fillMemberLike(g, 5);
    g.setColumnCount(16);
    for (int c = 8; c < 16; ++c)
        g.setColumnWidth(c, 120); // as wide as the member grid
    int pages = -1;
    QString windowTitle;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<GridPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        windowTitle = dialog->windowTitle();
        pages = dialog->pageCount();
        orientation = dialog->printer()->pageLayout().orientation();
        dialog->reject();
    });
    printGridPreview(&g, "统计会员消费信息");
    QCOMPARE(g.printTitle(), "统计会员消费信息");
    QCOMPARE(g.printFontName(), "宋体");
    QCOMPARE(windowTitle, "打印预览");
    QCOMPARE(pages, 1);
    QCOMPARE(orientation, QPageLayout::Landscape); // too wide for a portrait page
}

// The preview paints only the pages around the one it shows; its page count
// is the whole grid's, and printing from it gives every page in full.
void TestGridControl::previewOfManyPagesPrintsEveryPage() {
    GridControl g;
    fillMemberLike(g, 600);
    QTemporaryDir dir;
    const QString path = dir.filePath("preview.pdf");
    int pages = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<GridPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        pages = dialog->pageCount();
        dialog->setCurrentPage(pages); // the last page comes into view
        QApplication::processEvents();
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(path);
        dialog->print();
        dialog->reject();
    });
    printGridPreview(&g, "");
    QVERIFY(pages > 8);
    const PdfText printed = readPdf(path);
    QCOMPARE(printed.pages.size(), pages);
    for (const QString& word : QStringList{"A1001", "A1300", "A1600", "合计："})
        QVERIFY2(printed.all().contains(word), qPrintable(word));
}

// The range, copies, collation and page order the print dialog leaves on
// the preview's printer are printed; each page keeps its own number and
// the whole count in its footer.
void TestGridControl::printsThePagesAndCopiesAsked_data() {
    QTest::addColumn<int>("from"); // 0: every page
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<QList<int>>("printed"); // the pages, in the order printed

    QTest::newRow("pages 2 to 3") << 2 << 3 << 1 << true << false << QList<int>{2, 3};
    QTest::newRow("last page alone") << 16 << 16 << 1 << true << false << QList<int>{16};
    QTest::newRow("range past the count") << 15 << 40 << 1 << true << false << QList<int>{15, 16};
    QTest::newRow("2 copies collated")
        << 0 << 0 << 2 << true << false << pagesFromTo(1, 16) + pagesFromTo(1, 16);
    QList<int> twice;
    for (const int page : pagesFromTo(1, 16))
        twice << page << page;
    QTest::newRow("2 copies not collated") << 0 << 0 << 2 << false << false << twice;
    QTest::newRow("range, 3 copies not collated")
        << 2 << 3 << 3 << false << false << QList<int>{2, 2, 2, 3, 3, 3};
    QTest::newRow("last page first") << 0 << 0 << 1 << true << true << pagesFromTo(16, 1);
    QTest::newRow("range last first, 2 copies collated")
        << 2 << 3 << 2 << true << true << QList<int>{3, 2, 3, 2};
}

void TestGridControl::printsThePagesAndCopiesAsked() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, lastFirst);
    QFETCH(QList<int>, printed);
    GridControl g;
    fillMemberLike(g, membersForPages(16));
    GridPrintPreviewDialog preview(&g);
    QTemporaryDir dir;
    const QString path = dir.filePath("asked.pdf");
    setAsTheDialogLeavesIt(*preview.printer(), path, from, to, copies, collate, lastFirst);
    QVERIFY(!preview.printer()->supportsMultipleCopies()); // the program makes a PDF's copies
    preview.print();
    QCOMPARE(preview.pageCount(), 16);
    QCOMPARE(pdfinfoPages(path), printed.size());
    QCOMPARE(footersOf(readPdf(path)), footersOf(printed, 16));
}

// A printer that makes the copies itself is sent each page once.
void TestGridControl::printerThatMakesCopiesGetsEachPageOnce() {
    GridControl g;
    fillMemberLike(g, membersForPages(16));
    QTemporaryDir dir;
    const QString path = dir.filePath("copied.pdf");
    SelfCopyingPrinter printer(path);
    setUpGridPrinter(&printer, g);
    printer.setCopyCount(2);
    printer.setCollateCopies(false);
    QVERIFY(printer.supportsMultipleCopies());
    GridPages pages(g, printer);
    printPages(&printer, pages, g);
    QCOMPARE(pdfinfoPages(path), 16);
    QCOMPARE(footersOf(readPdf(path)), footersOf(pagesFromTo(1, 16), 16));
}

// The preview's print dialog offers no choice that printing ignores: no
// selection, no current page; its range goes to the last page; what it is
// left with is printed.
void TestGridControl::printDialogOffersWhatIsCarriedOut() {
    GridControl g;
    fillMemberLike(g, membersForPages(16));
    GridPrintPreviewDialog preview(&g);
    QTemporaryDir dir;
    const QString path = dir.filePath("dialog.pdf");
    setAsTheDialogLeavesIt(*preview.printer(), path, 2, 3, 2, false);
    bool shown = false;
    QAbstractPrintDialog::PrintDialogOptions options;
    int minPage = -1;
    int maxPage = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        options = dialog->options();
        minPage = dialog->minPage();
        maxPage = dialog->maxPage();
        dialog->accept();
    });
    preview.askAndPrint();
    QVERIFY(shown);
    QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintSelection));
    QVERIFY(!options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
    QVERIFY(options.testFlag(QAbstractPrintDialog::PrintPageRange));
    QVERIFY(options.testFlag(QAbstractPrintDialog::PrintCollateCopies));
    QCOMPARE(minPage, 1);
    QCOMPARE(maxPage, 16);
    QCOMPARE(footersOf(readPdf(path)), footersOf({2, 2, 3, 3}, 16));
}

// Keyed rows are sized from the texts that may not fit one line only; the
// print must be the same as of the same cells held by the grid: every word
// on the same page at the same height.
void TestGridControl::keyedRowsPrintAsHeldRows_data() {
    QTest::addColumn<int>("threadsColumn"); // a KeyedCells::Threads
    QTest::newRow("one thread") << int(KeyedCells::Threads::None);
    // A long grid is read in parts at once, each on a source of its own.
    QTest::newRow("in parts") << int(KeyedCells::Threads::Readable);
    // A part that cannot be read is left to the grid's own source.
    QTest::newRow("parts unreadable") << int(KeyedCells::Threads::Unreadable);
}

void TestGridControl::keyedRowsPrintAsHeldRows() {
    QFETCH(int, threadsColumn);
    const auto threads = KeyedCells::Threads(threadsColumn);
    QStringList texts{
        "",
        "积分卡",
        "86-100001",
        "13912345678",
        "350200198001011234",
        "福建省厦门市思明区湖滨南路123号",
        "WWWWWWWWWWWW",
        "第一行\n第二行",
        QStringLiteral("笑\U0001F600笑"),
        "ＡＢＣ，（全角）",
        "厦门市思明区鹭江道一号鹭江道一号鹭江道一号",
        "é accent",
    };
    // Every length up to past a column's width, ideographs and digits.
    for (int n = 1; n <= 14; ++n)
        texts << QString("鹭江道思明区湖滨南路嘉禾").left(n) + QString(n / 12, u'路')
              << QString("86-1234567890123456789012").left(2 * n);
    const double numbers[] = {0, 5000, -12.5, 123456789, 1e14, 1234567.25, 0.000123};
    const int widths[] = {50, 60, 100, 80, 80, 80, 200, 45};
    const int columns = int(std::size(widths));
    std::vector<std::vector<GridCell>> rows;
    for (int i = 0; i < 400; ++i) {
        std::vector<GridCell> row;
        row.push_back(numberCell(i + 1));
        for (int c = 1; c < columns; ++c) {
            if (c == 4 || c == 5)
                row.push_back(numberCell(numbers[size_t(i * c) % std::size(numbers)]));
            else
                row.push_back(textCell(texts[(i * 7 + c * 3) % texts.size()]));
        }
        rows.push_back(std::move(row));
    }
    const auto shape = [&](GridControl& g) {
        g.setColumnCount(columns);
        for (int c = 0; c < columns; ++c)
            g.setColumnWidth(c, widths[c]);
        g.setColumnKind(4, ColumnKind::Numeric);
        g.setColumnKind(5, ColumnKind::Money);
        g.setRowCount(2);
        g.setHeaderStyle({0, 0, 0, columns - 1});
        for (int c = 0; c < columns; ++c)
            g.setCellText(0, c, QStringLiteral("列%1").arg(c));
        g.setCellText(1, 0, "合计：");
        g.setPrintTitle("统计会员详细信息");
        g.setPrintFontName("宋体");
    };
    GridControl held;
    shape(held);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = int(i) + 1;
        held.insertRow(r);
        for (int c = 0; c < columns; ++c) {
            const GridCell& cell = rows[i][size_t(c)];
            if (cell.isNumber)
                held.setCellNumber(r, c, cell.number);
            else
                held.setCellText(r, c, cell.text);
        }
    }
    GridControl keyed;
    shape(keyed);
    RowKeys keys(rows.size());
    std::iota(keys.begin(), keys.end(), 0);
    auto source = std::make_shared<KeyedCells>(rows, threads);
    keyed.insertKeyedRows(1, keys, source);
    // A merge over keyed rows sizes them as before.
    keyed.merge({40, 6, 41, 7});
    held.merge({40, 6, 41, 7});

    QTemporaryDir dir;
    const PdfText a = readPdf(printToPdf(held, dir.path(), QPageLayout::Portrait));
    QVERIFY(source->sizingReads() == 0);
    setPrintPartsFrom(threads == KeyedCells::Threads::None ? 0 : 100);
    const PdfText b = readPdf(printToPdf(keyed, dir.path(), QPageLayout::Portrait));
    setPrintPartsFrom(0);
    QVERIFY(source->sizingReads() > 0);
    QCOMPARE(source->threadReads() > 0, threads == KeyedCells::Threads::Readable);
    QVERIFY(a.pages.size() > 5);
    const QString difference = differenceOfWords(a, b);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Rows are sized from the characters' own advances, one layout per form of
// alike characters and a count of digits per line; the pages must be those
// of laying every text out in full. Random ID numbers, phone numbers,
// addresses (ideographs from the whole block, some outside the font),
// days and Latin words, in columns narrow and wide.
void TestGridControl::measuringShortcutsMatchTheLayout() {
    QRandomGenerator random(20261215);
    const auto digits = [&](int n) {
        QString d;
        for (int i = 0; i < n; ++i)
            d += QChar(u'0' + random.bounded(10));
        return d;
    };
    const auto ideographs = [&](int n) {
        QString t;
        for (int i = 0; i < n; ++i)
            t += QChar(char16_t(0x4e00 + random.bounded(0x9fff - 0x4e00 + 1)));
        return t;
    };
    const QStringList words{"A1001", "WWW", "ill", "Mix 12 ab", "x-y.z", "（全角）", "，。"};
    const int widths[] = {40, 55, 70, 90, 120, 160};
    const int columns = int(std::size(widths));
    GridControl g;
    g.setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        g.setColumnWidth(c, widths[c]);
    g.setPrintTitle("统计会员详细信息");
    g.setPrintFontName("宋体");
    g.setRowCount(600);
    for (int r = 0; r < g.rowCount(); ++r) {
        for (int c = 0; c < columns; ++c) {
            QString text;
            switch ((r + c) % 6) {
            case 0:
                text = digits(18);
                break;
            case 1:
                text = digits(1 + random.bounded(30));
                break;
            case 2:
                text = ideographs(2 + random.bounded(10)) + digits(random.bounded(4)) + "号";
                break;
            case 3:
                text = QStringLiteral("%1月%2日").arg(1 + random.bounded(12)).arg(1 + random.bounded(31));
                break;
            case 4:
                text = words[random.bounded(int(words.size()))] + ideographs(random.bounded(6)) +
                       words[random.bounded(int(words.size()))];
                break;
            default:
                text = ideographs(random.bounded(25));
            }
            g.setCellText(r, c, text);
        }
    }
    QTemporaryDir dir;
    const PdfText shortcuts = readPdf(printToPdf(g, dir.path(), QPageLayout::Portrait));
    setPrintLayoutOfEveryText(true);
    const PdfText reference = readPdf(printToPdf(g, dir.path(), QPageLayout::Portrait));
    setPrintLayoutOfEveryText(false);
    QVERIFY(reference.pages.size() > 10);
    const QString difference = differenceOfWords(reference, shortcuts);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The first page at once and the other rows measured on other threads must
// give the pages of measuring every row before the preview shows: the same
// count, and every page painted alike.
void TestGridControl::countLaterGivesTheLayoutOfCountNow_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("keyed");
    QTest::newRow("a few pages of held rows") << 90 << false;
    QTest::newRow("thousands of keyed rows in parts") << 2500 << true;
    QTest::newRow("thousands of held rows") << 3000 << false;
}

void TestGridControl::countLaterGivesTheLayoutOfCountNow() {
    QFETCH(int, rows);
    QFETCH(bool, keyed);
    GridControl g;
    if (keyed) {
        MadeRows::fill(g, rows);
    } else {
        fillMemberLike(g, rows);
        g.setPrintTitle("统计会员详细信息");
        g.setPrintFontName("宋体");
        g.setCellText(5, 6, "福建省厦门市思明区湖滨南路一百二十三号鹭江道一号"); // a row of two lines
    }
    setPrintPartsFrom(1000);
    QPrinter printer(QPrinter::HighResolution);
    setUpSmallPrinter(printer, g);
    GridPages now(g, printer);
    GridPages later(g, printer, GridPages::Count::Later);
    QVERIFY(!later.counted());
    QCOMPARE(later.count(), 1);
    bool told = false;
    later.whenCounted([&] { told = true; });
    QTRY_VERIFY(later.counted());
    setPrintPartsFrom(0);
    QVERIFY(told);
    QVERIFY(now.count() > 1);
    QCOMPARE(later.count(), now.count());
    for (int page = 0; page < now.count(); ++page)
        QVERIFY2(pageImage(later, printer, page) == pageImage(now, printer, page),
                 qPrintable(QString::number(page)));
}

// A print started before the count is known waits for it and prints every
// page; meanwhile the preview shows the first page, its page box goes no
// further and it names no count.
void TestGridControl::printStartedWhileCountingPrintsEveryPage() {
    auto gate = std::make_shared<ReadGate>(std::chrono::seconds(10));
    GridControl g;
    MadeRows::fill(g, 600, gate);
    QTemporaryDir dir;
    const QString path = dir.filePath("early.pdf");
    bool countedAtPrint = true;
    int boxLimit = -1;
    QString labelWhileCounting = "?";
    bool pageShown = false;
    int pages = -1;
    QString label;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<GridPrintPreviewDialog*>(QApplication::activeModalWidget());
        gate->open();
        if (!dialog)
            return;
        countedAtPrint = dialog->isCounted();
        boxLimit = dialog->findChild<QSpinBox*>()->maximum();
        labelWhileCounting = countLabelText(*dialog);
        pageShown = !qobject_cast<QLabel*>(dialog->findChild<QScrollArea*>()->widget())->pixmap().isNull();
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(path);
        dialog->print();
        pages = dialog->pageCount();
        label = countLabelText(*dialog);
        dialog->reject();
    });
    printGridPreview(&g, "统计会员详细信息");
    QVERIFY(!countedAtPrint);
    QCOMPARE(boxLimit, 1);
    QCOMPARE(labelWhileCounting, QString());
    QVERIFY(pageShown);
    QPrinter printer(QPrinter::HighResolution);
    setUpGridPrinter(&printer, g);
    QCOMPARE(pages, GridPages(g, printer).count());
    QCOMPARE(label, QStringLiteral("共 %1 页").arg(pages));
    const PdfText printed = readPdf(path);
    QCOMPARE(printed.pages.size(), pages);
    QVERIFY(printed.pages.last().contains(QStringLiteral("第 %1 页，共 %1 页").arg(pages)));
    QVERIFY(printed.all().contains("A1600"));
}

// Closing the preview stops the count under way: its parts read no further
// than the reads they had begun.
void TestGridControl::closingWhileCountingStopsTheCount() {
    // Never opened: each read takes half a second.
    auto gate = std::make_shared<ReadGate>(std::chrono::milliseconds(500));
    GridControl g;
    constexpr int chunks = 16; // reads at the least, of 4096 rows at most, whatever the parts
    MadeRows::fill(g, chunks * 4096, gate);
    setPrintPartsFrom(1000);
    bool reading = false;
    QTimer::singleShot(0, [&] {
        // Once the parts are reading.
        QDeadlineTimer enough(10000);
        while (gate->reads() == 0 && !enough.hasExpired())
            QThread::msleep(1);
        reading = gate->reads() > 0;
        if (auto* dialog = qobject_cast<GridPrintPreviewDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    printGridPreview(&g, "统计会员详细信息");
    setPrintPartsFrom(0);
    QVERIFY(reading);
    QVERIFY2(gate->reads() < chunks, qPrintable(QString::number(gate->reads())));
}

QTEST_MAIN(TestGridControl)
#include "tst_gridcontrol.moc"
