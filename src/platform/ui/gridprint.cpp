#include "platform/ui/gridprint.h"

#include "platform/memoryreturn.h"
#include "platform/ui/fontsubstitutes.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridpreviewdialog.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>

namespace {

// The text follows the grid's screen size scaled with its columns, within these bounds.
constexpr double smallestBodyPoints = 7;
constexpr double largestBodyPoints = 10;
constexpr double titleCellScale = 1.3;
constexpr double titlePoints = 16;
constexpr double footerPoints = 8;
constexpr QColor headerBackground(228, 228, 228);

struct PrintFonts {
    QFont body;
    QFont bold;
    QFont titleCell;
    QFont title;
    QFont footer;

    PrintFonts(const QString& family, double bodyPoints) {
        body = QFont(family);
        body.setPointSizeF(bodyPoints);
        // Shaped Latin runs in the Noto CJK faces take glyphs outside the character
        // map, and the PDF's text then loses the digits of "A1001".
        body.setStyleStrategy(QFont::PreferNoShaping);
        // Nor kerning: each character then takes its own advance whatever
        // stands beside it, and texts of alike characters lay out alike.
        body.setKerning(false);
        bold = body;
        bold.setBold(true);
        titleCell = bold;
        titleCell.setPointSizeF(bodyPoints * titleCellScale);
        title = bold;
        title.setPointSizeF(titlePoints);
        footer = body;
        footer.setPointSizeF(footerPoints);
    }
    const QFont& of(CellStyle style) const {
        return style == CellStyle::Header ? bold : style == CellStyle::Title ? titleCell : body;
    }
};

// The CJK unified ideographs: one line-break class, and in a CJK font one width.
constexpr char16_t firstIdeograph = 0x4e00;
constexpr char16_t lastIdeograph = 0x9fff;

// One page: the grid rows it shows, top to bottom, and where each begins.
struct Page {
    std::vector<int> rows;
    std::vector<double> tops; // from the top of the grid part of the page
};

// A height per grid row: in large pages (memoryreturn.h), as a million
// rows' worth of small pages would cost a fault each.
using RowHeights = std::vector<double, LargePageAllocator<double>>;

// Row heights and pages of a grid on one page.
struct PrintLayout {
    RowHeights heights; // of the first page's rows only, until every page is laid out
    std::vector<Page> pages;
};

bool g_layoutOfEveryText = false;
int g_partsFrom = 0;

// What measuring the rows needs.
struct MeasureSetup {
    const QPaintDevice* device = nullptr; // of the printer's resolution
    QString family;
    double bodyPoints = smallestBodyPoints;
    std::vector<double> x; // the columns' edges
    double padX = 0;
    double padY = 0;
    double width(int left, int right) const { return x[size_t(right) + 1] - x[size_t(left)]; }
};

QString layoutText(QString text) {
    text.remove(u'\r');
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

// Lays the text out in lines of the given width, breaking between words or,
// for a long number, anywhere; gives the height of the lines.
double wrap(QTextLayout& layout, double innerWidth) {
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(innerWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// Whether the text takes one line of the width in the font on the device.
bool fitsOneLine(const QString& text, const QFont& font, const QPaintDevice* device, double innerWidth) {
    return !text.contains(u'\n') && QFontMetricsF(font, device).horizontalAdvance(text) <= innerWidth;
}

// Each digit and each ideograph of the font (no fallback) as the first
// of its kind with the same advance: characters of one line-break class
// and one advance lay out alike, so a text with each replaced by its
// stand-in breaks into the same lines. By character, 0 for none.
std::vector<char16_t> standInsOf(const QFontMetricsF& m, const std::function<double(char16_t)>& advance,
                                 const std::atomic<bool>* stop) {
    std::vector<char16_t> standIns(size_t(lastIdeograph) + 1, 0);
    const auto group = [&](char16_t first, char16_t last) {
        QHash<double, char16_t> byAdvance;
        for (char32_t c = first; c <= last; ++c) {
            if (stop && c % 1024 == 0 && stop->load(std::memory_order_relaxed))
                return;
            if (!m.inFontUcs4(uint(c)))
                continue;
            const double a = advance(char16_t(c));
            const auto it = byAdvance.constFind(a);
            standIns[c] = it != byAdvance.constEnd() ? *it : byAdvance[a] = char16_t(c);
        }
    };
    group(u'0', u'9');
    group(firstIdeograph, lastIdeograph);
    return standIns;
}

// The advances of the plain characters (plainCharacterRanges) of one font at
// one resolution, and what follows from them: measuring them takes a
// glyph of each, so they are measured once and then only read, by any
// thread.
struct FontTable {
    std::vector<double> advances;   // by character, negative for one not plain
    std::vector<char16_t> standIns; // standInsOf
    PlainTextBound plainBound;      // the widest of each class; room unset
};

// Nothing when stopped meanwhile.
std::shared_ptr<const FontTable> buildFontTable(const QFont& font, const QPaintDevice* device,
                                                const std::atomic<bool>* stop) {
    auto table = std::make_shared<FontTable>();
    const QFontMetricsF m(font, device);
    table->advances.assign(0x10000, -1);
    const PlainTextBound classes{0, 1, 2}; // each class's width its number
    double* widest[] = {&table->plainBound.digit, &table->plainBound.ascii, &table->plainBound.wide};
    for (const CharacterRange& range : plainCharacterRanges) {
        for (char32_t c = range.first; c <= range.last; ++c) {
            if (stop && c % 1024 == 0 && stop->load(std::memory_order_relaxed))
                return nullptr;
            const double advance = m.horizontalAdvance(QChar(char16_t(c)));
            table->advances[c] = advance;
            double& w = *widest[int(plainCharacterWidth(c, classes))];
            w = std::max(w, advance);
        }
    }
    table->standIns = standInsOf(
        m, [&](char16_t c) { return table->advances[c]; }, stop);
    if (stop && stop->load(std::memory_order_relaxed))
        return nullptr;
    return table;
}

// The table of the font at the device's resolution, built on first use;
// safe from any thread. Nothing when stopped before it was built.
std::shared_ptr<const FontTable> fontTable(const QFont& font, const QPaintDevice* device,
                                           const std::atomic<bool>* stop = nullptr) {
    static std::mutex lock;
    // A few fonts and resolutions: the print fonts of the grids in use.
    static std::vector<std::pair<QString, std::shared_ptr<const FontTable>>> tables;
    constexpr size_t kept = 4;
    const QString key = font.key() + QLatin1Char('@') + QString::number(device->logicalDpiY());
    const std::lock_guard locked(lock);
    for (const auto& [known, table] : tables)
        if (known == key)
            return table;
    std::shared_ptr<const FontTable> table = buildFontTable(font, device, stop);
    if (!table)
        return nullptr;
    if (tables.size() == kept)
        tables.erase(tables.begin());
    tables.emplace_back(key, table);
    return table;
}

// Heights of cell texts in the print fonts, with what it has measured.
class TextMeasurer {
public:
    // The body font's advances from table when given. Without alike forms,
    // a text near its width is laid out as it is: for a few rows, cheaper
    // than a table of stand-ins.
    TextMeasurer(const MeasureSetup& setup, std::shared_ptr<const FontTable> table, bool alikeForms = true)
        : m_setup(setup), m_fonts(setup.family, setup.bodyPoints), m_table(std::move(table)),
          m_alikeForms(alikeForms) {}

    QFontMetricsF metrics(const QFont& font) const { return QFontMetricsF(font, m_setup.device); }

    double minimumRowHeight() { return lineHeight(m_fonts.body) + 2 * m_setup.padY; }

    double cellHeight(const QString& text, CellStyle style, int left, int right) {
        const double inner = std::max(m_setup.width(left, right) - 2 * m_setup.padX, 1.0);
        return textHeight(text, m_fonts.of(style), inner) + 2 * m_setup.padY;
    }

private:
    struct FontMeasures {
        std::optional<QFontMetricsF> metrics;
        const FontTable* table = nullptr;                 // the body font's, read only
        double lineHeight = 0;                            // asked once: the font's metrics take a lock
        double laidOutLine = 0;                           // of a line of a layout, which rounds up
        std::vector<double> advances;                     // by character, negative until measured
        std::map<qint64, QHash<QString, double>> heights; // of laid out texts, by width
        std::vector<char16_t> standIns;                   // when there is no table
    };

    FontMeasures& measuresOf(const QFont& font) {
        FontMeasures& measures = m_measures[&font];
        if (!measures.metrics) {
            measures.metrics.emplace(metrics(font));
            measures.lineHeight = measures.metrics->height();
            measures.advances.assign(0x10000, -1);
            if (&font == &m_fonts.body)
                measures.table = m_table.get();
        }
        return measures;
    }

    double lineHeight(const QFont& font) { return measuresOf(font).lineHeight; }

    double laidOutLine(const QFont& font, FontMeasures& measures) const {
        if (measures.laidOutLine <= 0) {
            QTextLayout layout(QStringLiteral("0"), font, m_setup.device);
            measures.laidOutLine = wrap(layout, 1e9);
        }
        return measures.laidOutLine;
    }

    // The character's own advance, each measured once.
    static double advance(QChar c, FontMeasures& measures) {
        if (measures.table) {
            const double known = measures.table->advances[c.unicode()];
            if (known >= 0)
                return known;
        }
        double& advance = measures.advances[c.unicode()];
        if (advance < 0)
            advance = measures.metrics->horizontalAdvance(c);
        return advance;
    }

    // The sum of the characters' own advances: the print fonts neither
    // shape nor kern, so it is the text's width on one line. Nothing for a
    // text with a line break or a character outside the basic plane.
    static std::optional<double> plainWidth(const QString& text, FontMeasures& measures) {
        double width = 0;
        for (const QChar c : text) {
            if (c.isSurrogate() || c == u'\n' || c == u'\r')
                return std::nullopt;
            width += advance(c, measures);
        }
        return width;
    }

    // The lines of a run of digits too wide for one: they hold no break
    // between words, so each line takes as many digits as fit. Nothing when
    // a line ends too close to the width to tell.
    static std::optional<int> digitLines(const QString& text, FontMeasures& measures, double innerWidth) {
        int lines = 1;
        double line = 0;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            const double a = advance(c, measures);
            if (std::abs(line + a - innerWidth) < kNearWidth)
                return std::nullopt;
            if (line > 0 && line + a > innerWidth) {
                ++lines;
                line = 0;
            }
            line += a;
        }
        return lines;
    }

    const std::vector<char16_t>& standIns(const QFont& font) {
        FontMeasures& measures = measuresOf(font);
        if (measures.table)
            return measures.table->standIns;
        if (measures.standIns.empty())
            measures.standIns = standInsOf(
                *measures.metrics, [&](char16_t c) { return advance(QChar(c), measures); }, nullptr);
        return measures.standIns;
    }

    // The text with its digits and ideographs replaced by their stand-ins,
    // in a buffer kept from text to text.
    const QString& alikeForm(const QString& text, const std::vector<char16_t>& standIns) {
        m_form.resize(text.size());
        QChar* out = m_form.data();
        for (const QChar c : text) {
            const char16_t standIn = c.unicode() < standIns.size() ? standIns[c.unicode()] : 0;
            *out++ = standIn ? QChar(standIn) : c;
        }
        return m_form;
    }

    double textHeight(const QString& text, const QFont& font, double innerWidth) {
        if (text.isEmpty())
            return lineHeight(font);
        if (g_layoutOfEveryText)
            return laidOutHeight(text, font, innerWidth);
        FontMeasures& measures = measuresOf(font);
        if (const std::optional<double> width = plainWidth(text, measures)) {
            if (*width < innerWidth - kNearWidth)
                return lineHeight(font);
            if (*width > innerWidth + kNearWidth)
                if (const std::optional<int> lines = digitLines(text, measures, innerWidth))
                    return *lines * laidOutLine(font, measures);
        }
        if (!m_alikeForms)
            return measuredHeight(text, font, innerWidth);
        // Addresses of a long grid are many texts of few forms.
        return measuredHeight(alikeForm(text, standIns(font)), font, innerWidth);
    }

    double measuredHeight(const QString& text, const QFont& font, double innerWidth) {
        // A text near or over the width ("此卡尚未消费" in a narrow column) is
        // laid out once per font and width.
        QHash<QString, double>& known = m_measures[&font].heights[qint64(std::llround(innerWidth * 64))];
        if (const auto it = known.constFind(text); it != known.constEnd())
            return *it;
        const double height = laidOutHeight(text, font, innerWidth);
        known.insert(text, height);
        return height;
    }

    double laidOutHeight(const QString& text, const QFont& font, double innerWidth) {
        if (fitsOneLine(text, font, m_setup.device, innerWidth))
            return lineHeight(font);
        QTextLayout layout(layoutText(text), font, m_setup.device);
        return std::max(wrap(layout, innerWidth), lineHeight(font));
    }

    // Widths this close to a line's are left to the text layout (printer pixels).
    static constexpr double kNearWidth = 0.5;

    const MeasureSetup& m_setup;
    PrintFonts m_fonts;
    std::shared_ptr<const FontTable> m_table; // of m_fonts.body
    bool m_alikeForms;
    std::map<const QFont*, FontMeasures> m_measures; // of m_fonts
    QString m_form;
};

// Whether a number's shown text (its digits, a sign when negative and a
// point with two decimals for money) surely fits the bound.
bool numberFits(double value, ColumnKind kind, const PlainTextBound& bound) {
    if (bound.room < 0 || bound.digit <= 0 || !std::isfinite(value))
        return false;
    const double size = std::abs(value);
    const bool money = kind == ColumnKind::Money;
    // A whole number below 10^15 shows as its digits; money also rounds up
    // into one digit more at most.
    if (size >= 1e15 || (!money && value != std::floor(value)))
        return false;
    int digits = 1;
    for (double power = 10; power <= (money ? size + 1 : size); power *= 10)
        ++digits;
    double width = digits * bound.digit;
    if (value < 0)
        width += bound.ascii;
    if (money)
        width += 2 * bound.digit + bound.ascii;
    return width <= bound.room * (1 - 1e-9);
}

// Grids shorter than this are measured in one part.
constexpr int kRowsForParts = 200000;
constexpr int kMostParts = 4;

int partsFor(int rows) {
    const int partsFrom = g_partsFrom > 0 ? g_partsFrom : kRowsForParts;
    return rows < partsFrom ? 1 : std::clamp(QThread::idealThreadCount(), 2, kMostParts);
}

// The heights of the rows read, outside merges: only their texts that may
// not fit one line are made and measured, since a plain text whose
// characters' widest advances fit its column surely fits. The parts are
// read at once, the first on this thread (with `here` when given), each
// other on a thread of its own with a measurer made there (fonts are not
// shared between threads). Rows not read keep their heights.
void measureKeyedRows(GridKeyedRead& read, const MeasureSetup& setup,
                      const std::shared_ptr<const FontTable>& table, const std::vector<bool>& merged,
                      RowHeights& heights, TextMeasurer* here, const std::atomic<bool>* stop) {
    const int cols = read.columns();
    std::vector<PlainTextBound> bounds(static_cast<size_t>(cols), table->plainBound);
    std::vector<ColumnKind> kinds(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        kinds[size_t(c)] = read.kind(c);
        // Short of the width: texts near it are left to the measuring.
        bounds[size_t(c)].room = std::max(setup.width(c, c) - 2 * setup.padX, 1.0) * 0.98;
    }
    const auto measurePart = [&](int part, TextMeasurer* given) {
        // Stopped meanwhile: the thread's fonts are not made.
        if (stop && stop->load(std::memory_order_relaxed))
            return;
        std::optional<TextMeasurer> own;
        TextMeasurer& measurer = given ? *given : own.emplace(setup, table);
        const double minimum = measurer.minimumRowHeight();
        read.readPart(
            part, bounds,
            [&](GridRowChunk&& chunk) {
                for (size_t i = 0; i < chunk.rows.size(); ++i) {
                    const int r = chunk.rows[i];
                    if (merged[size_t(r)])
                        continue;
                    const GridCell* cells = chunk.row(i);
                    double h = minimum;
                    for (int c = 0; c < cols; ++c) {
                        const GridCell& cell = cells[c];
                        if (cell.isNumber ? numberFits(cell.number, kinds[size_t(c)], bounds[size_t(c)])
                                          : cell.text.isEmpty())
                            continue;
                        h = std::max(h, measurer.cellHeight(read.shownText(cell, c), cell.style, c, c));
                    }
                    heights[size_t(r)] = h;
                }
            },
            stop);
    };
    // Joined: what the threads wrote is then this one's to read.
    std::vector<std::thread> others;
    for (int part = 1; part < read.parts(); ++part)
        others.emplace_back(measurePart, part, nullptr);
    measurePart(0, here);
    for (std::thread& thread : others)
        thread.join();
}

} // namespace

// Row heights measured on a thread of its own while the grid's thread goes
// on: the body font's table, then the keyed rows that read gives (in parts,
// measureKeyedRows); every other row stays negative. The heights are
// allocated on the grid's thread, on its heap, but filled on the sizing
// thread, so that the grid's thread touches none of them.
class RowSizing {
public:
    RowSizing(const MeasureSetup& setup, int resolution, std::unique_ptr<GridKeyedRead> read,
              std::vector<bool> merged)
        : m_setup(setup), m_read(std::move(read)), m_merged(std::move(merged)) {
        // A device of the printer's resolution, for the fonts' sizes: the
        // printer itself stays the grid's thread's.
        const int dotsPerMetre = int(std::lround(resolution / 0.0254));
        m_device.setDotsPerMeterX(dotsPerMetre);
        m_device.setDotsPerMeterY(dotsPerMetre);
        m_setup.device = &m_device;
        m_heights.reserve(m_merged.size());
    }
    ~RowSizing() { stop(); }
    RowSizing(const RowSizing&) = delete;
    RowSizing& operator=(const RowSizing&) = delete;

    // done runs on the sizing's thread once it is over.
    void start(std::function<void()> done) {
        m_thread = std::thread([this, done = std::move(done)] {
            const PrintFonts fonts(m_setup.family, m_setup.bodyPoints);
            m_table = fontTable(fonts.body, &m_device, &m_stop);
            // A preview closed at once stops the count before the heights.
            if (m_table && !m_stop.load()) {
                m_heights.assign(m_merged.size(), -1);
                if (m_read)
                    measureKeyedRows(*m_read, m_setup, m_table, m_merged, m_heights, nullptr, &m_stop);
            }
            if (!m_stop.load())
                done();
        });
    }
    void stop() {
        m_stop = true;
        wait();
    }
    void wait() {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Once waited for.
    RowHeights& heights() { return m_heights; }
    bool readKeyedRows() const { return m_read != nullptr; }
    std::shared_ptr<const FontTable> table() const { return m_table; }

private:
    QImage m_device{1, 1, QImage::Format_Mono};
    MeasureSetup m_setup;
    std::unique_ptr<GridKeyedRead> m_read;
    std::vector<bool> m_merged;
    RowHeights m_heights;
    std::shared_ptr<const FontTable> m_table;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Lays a grid out on a printer's pages and paints them.
class GridPainter {
public:
    // Takes the page and the columns from the printer and the grid;
    // nothing is measured yet.
    GridPainter(const QPrinter& printer, const GridControl& grid) : m_printer(&printer), m_grid(grid) {
        m_page = QRectF(0, 0, printer.width(), printer.height());
        const double pixelScale = layoutColumns();
        m_setup.device = m_printer;
        m_setup.family = m_grid.printFontName().isEmpty() ? m_grid.font().family() : m_grid.printFontName();
        m_setup.bodyPoints = bodyPoints(pixelScale);
        m_setup.padX = padX();
        m_setup.padY = padY();
        m_fonts = PrintFonts(m_setup.family, m_setup.bodyPoints);
    }

    // Every row measured and laid out on the printer's page, in its resolution.
    void layOut() {
        RowHeights heights(size_t(m_grid.rowCount()), -1);
        const std::shared_ptr<const FontTable> table = fontTable(m_fonts.body, m_printer);
        m_measurer.emplace(m_setup, table);
        if (const std::unique_ptr<GridKeyedRead> read = m_grid.keyedRead(partsFor(m_grid.rowCount()), true))
            measureKeyedRows(*read, m_setup, table, mergedRows(), heights, &*m_measurer, nullptr);
        completeLayout(std::move(heights));
    }

    // The rows of the first page measured and laid out, the others not
    // yet (their count unknown); true when they were all the grid's.
    bool layOutFirstPage() {
        TextMeasurer measurer(m_setup, nullptr, false);
        m_layout.heights.clear();
        PageFlow flow = startPages();
        for (int r = 0; r < m_grid.rowCount(); ++r) {
            m_layout.heights.push_back(measureRow(measurer, r));
            if (!flow.add(r)) {
                m_layout.pages.pop_back(); // of the row that would begin page 2
                return false;
            }
        }
        m_counted = true;
        return true;
    }

    // On another thread, the heights layOutFirstPage left to be measured:
    // the keyed rows that the grid's sources can read there.
    std::unique_ptr<RowSizing> sizeOtherRows() const {
        return std::make_unique<RowSizing>(m_setup, m_printer->resolution(),
                                           m_grid.keyedRead(partsFor(m_grid.rowCount()), false),
                                           mergedRows());
    }

    // The pages from the sizing's heights, the rows it did not measure
    // measured here.
    void completeLayout(RowSizing& sizing) {
        RowHeights& heights = sizing.heights();
        const std::shared_ptr<const FontTable> table =
            sizing.table() ? sizing.table() : fontTable(m_fonts.body, m_printer);
        m_measurer.emplace(m_setup, table);
        if (!sizing.readKeyedRows()) {
            // Its source reads on this thread only.
            if (const std::unique_ptr<GridKeyedRead> read = m_grid.keyedRead(1, true))
                measureKeyedRows(*read, m_setup, table, mergedRows(), heights, &*m_measurer, nullptr);
        }
        // The first page's rows as they were measured for it.
        for (size_t r = 0; r < heights.size() && r < m_layout.heights.size(); ++r)
            if (heights[r] < 0)
                heights[r] = m_layout.heights[r];
        completeLayout(std::move(heights));
    }

    int pageCount() const { return int(m_layout.pages.size()); }
    // Whether every page is laid out.
    bool counted() const { return m_counted; }

    // One page, on a painter whose device has the printer's resolution.
    void paintPage(QPainter* painter, int index) {
        m_painter = painter;
        paintPageContents(index);
        m_painter = nullptr;
    }

private:
    double points(double pt) const { return pt * m_printer->resolution() / 72.0; }
    QFontMetricsF metrics(const QFont& font) const { return QFontMetricsF(font, m_printer); }
    double padX() const { return points(2.5); }
    double padY() const { return points(1.5); }

    // Gives the printer pixels per screen pixel.
    double layoutColumns() {
        const int cols = m_grid.columnCount();
        std::vector<double> widths(static_cast<size_t>(cols));
        double total = 0;
        for (int c = 0; c < cols; ++c) {
            widths[size_t(c)] = std::max(m_grid.columnWidth(c), 0);
            total += widths[size_t(c)];
        }
        if (total <= 0) {
            std::fill(widths.begin(), widths.end(), 1.0);
            total = std::max(cols, 1);
        }
        const double scale = m_page.width() / total;
        std::vector<double>& x = m_setup.x;
        x.assign(size_t(cols) + 1, 0);
        for (int c = 0; c < cols; ++c)
            x[size_t(c) + 1] = x[size_t(c)] + widths[size_t(c)] * scale;
        return scale;
    }

    // The grid's screen font at the scale of its columns on paper.
    double bodyPoints(double pixelScale) const {
        const QFont screen = m_grid.font();
        const double screenPoints = screen.pointSizeF() > 0 ? screen.pointSizeF() : 9;
        const double screenPixelsPerPoint = m_grid.logicalDpiX() / 72.0;
        const double printerPixelsPerPoint = m_printer->resolution() / 72.0;
        const double points = screenPoints * screenPixelsPerPoint * pixelScale / printerPixelsPerPoint;
        return std::clamp(points, smallestBodyPoints, largestBodyPoints);
    }

    double width(int left, int right) const { return m_setup.width(left, right); }

    // The rows not measured yet measured here, then the pages.
    void completeLayout(RowHeights heights) {
        for (int r = 0; r < int(heights.size()); ++r)
            if (heights[size_t(r)] < 0)
                heights[size_t(r)] = measureRow(*m_measurer, r);
        m_layout.heights = std::move(heights);
        m_layout.pages.clear();
        PageFlow flow = startPages();
        for (int r = 0; r < m_grid.rowCount(); ++r)
            flow.add(r);
        m_counted = true;
    }

    double measureRow(TextMeasurer& measurer, int r) const {
        double h = measurer.minimumRowHeight();
        for (int c = 0; c < m_grid.columnCount(); ++c) {
            int right = c;
            if (const CellRange* m = m_grid.mergeAt(r, c)) {
                // Only a merge within one row sizes its row; taller ones are clipped to their rows.
                if (m->top != r || m->left != c || m->bottom != m->top)
                    continue;
                right = m->right;
            }
            const QString text = m_grid.cellText(r, c);
            if (text.isEmpty())
                continue;
            h = std::max(h, measurer.cellHeight(text, m_grid.cell(r, c).style, c, right));
        }
        return h;
    }

    // Rows in merges: their heights are the grid's own rows' to measure.
    std::vector<bool> mergedRows() const {
        std::vector<bool> merged(size_t(m_grid.rowCount()), false);
        for (const CellRange& m : m_grid.merges())
            for (int r = m.top; r <= m.bottom; ++r)
                merged[size_t(r)] = true;
        return merged;
    }

    bool repeatsHeader() const {
        for (int c = 0; c < m_grid.columnCount(); ++c)
            if (m_grid.cell(0, c).style == CellStyle::Header)
                return true;
        return false;
    }

    double titleHeight() const {
        return m_grid.printTitle().isEmpty() ? 0 : metrics(m_fonts.title).height() * 1.8;
    }
    double footerHeight() const { return metrics(m_fonts.footer).height() * 1.8; }

    // Rows of measured heights put on pages one after another.
    struct PageFlow {
        PrintLayout& layout;
        bool repeat;   // the header row on top of every further page
        double bottom; // of the grid part of a page
        double limit;
        double y = 0;
        bool pageHasRows = false;

        // Whether the row stands on the first page.
        bool add(int r) {
            const double h = layout.heights[size_t(r)];
            if (pageHasRows && y + h > limit) {
                layout.pages.emplace_back();
                y = 0;
                limit = bottom;
                pageHasRows = false;
                if (repeat) {
                    layout.pages.back().rows.push_back(0);
                    layout.pages.back().tops.push_back(0);
                    y = layout.heights[0];
                }
            }
            layout.pages.back().rows.push_back(r);
            layout.pages.back().tops.push_back(y);
            y += h;
            pageHasRows = true;
            return layout.pages.size() == 1;
        }
    };

    PageFlow startPages() {
        const double bottom = m_page.height() - footerHeight();
        m_layout.pages.assign(1, Page());
        return PageFlow{m_layout, m_grid.rowCount() > 1 && repeatsHeader(), bottom, bottom - titleHeight()};
    }

    void paintPageContents(int index) {
        const Page& page = m_layout.pages[size_t(index)];
        double gridTop = 0;
        if (index == 0 && !m_grid.printTitle().isEmpty()) {
            m_painter->setFont(m_fonts.title);
            m_painter->setPen(Qt::black);
            m_painter->drawText(QRectF(0, 0, m_page.width(), titleHeight()),
                                Qt::AlignCenter | Qt::TextSingleLine, m_grid.printTitle());
            gridTop = titleHeight();
        }
        const int cols = m_grid.columnCount();
        for (size_t i = 0; i < page.rows.size(); ++i) {
            const int r = page.rows[i];
            const double top = gridTop + page.tops[i];
            for (int c = 0; c < cols; ++c) {
                if (m_grid.mergeAt(r, c) || width(c, c) <= 0)
                    continue;
                paintCell(QRectF(m_setup.x[size_t(c)], top, width(c, c), m_layout.heights[size_t(r)]), r, c);
            }
        }
        paintMerges(page, gridTop);
        // The lines of the page in one call rather than one per cell.
        m_painter->setPen(QPen(Qt::black, points(0.5)));
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawRects(m_lines.data(), int(m_lines.size()));
        m_lines.clear();
        paintFooter(index);
    }

    // Each merge as one cell over the part of its rows that stands on this page.
    void paintMerges(const Page& page, double gridTop) {
        for (const CellRange& m : m_grid.merges()) {
            size_t i = 0;
            while (i < page.rows.size()) {
                if (!m.contains(page.rows[i], m.left)) {
                    ++i;
                    continue;
                }
                size_t last = i;
                while (last + 1 < page.rows.size() && page.rows[last + 1] == page.rows[last] + 1 &&
                       m.contains(page.rows[last + 1], m.left))
                    ++last;
                const double top = gridTop + page.tops[i];
                const double bottom = gridTop + page.tops[last] + m_layout.heights[size_t(page.rows[last])];
                paintCell(QRectF(m_setup.x[size_t(m.left)], top, width(m.left, m.right), bottom - top), m.top,
                          m.left);
                i = last + 1;
            }
        }
    }

    void paintCell(const QRectF& rect, int row, int col) {
        const GridCell& cell = m_grid.cell(row, col);
        if (cell.style == CellStyle::Header)
            m_painter->fillRect(rect, headerBackground);
        m_lines.push_back(rect);
        const QString text = m_grid.cellText(row, col);
        if (text.isEmpty())
            return;
        const QFont& font = m_fonts.of(cell.style);
        const Qt::Alignment horizontal = cell.style != CellStyle::Plain ? Qt::AlignHCenter
                                         : cell.isNumber                ? Qt::AlignRight
                                                                        : Qt::AlignLeft;
        const QRectF inner = rect.adjusted(padX(), padY(), -padX(), -padY());
        m_painter->setFont(font);
        if (fitsOneLine(text, font, m_printer, inner.width())) {
            m_painter->drawText(inner, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text);
            return;
        }
        QTextLayout layout(layoutText(text), font, m_printer);
        const double height = wrap(layout, inner.width());
        m_painter->save();
        m_painter->setClipRect(rect);
        const double y = inner.top() + std::max((inner.height() - height) / 2, 0.0);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            double x = inner.left();
            if (horizontal == Qt::AlignHCenter)
                x += (inner.width() - line.naturalTextWidth()) / 2;
            else if (horizontal == Qt::AlignRight)
                x += inner.width() - line.naturalTextWidth();
            line.draw(m_painter, QPointF(x, y));
        }
        m_painter->restore();
    }

    void paintFooter(int index) {
        if (!m_counted)
            return; // it tells the page count
        m_painter->setFont(m_fonts.footer);
        m_painter->setPen(Qt::black);
        const QString text = QStringLiteral("第 %1 页，共 %2 页").arg(index + 1).arg(m_layout.pages.size());
        m_painter->drawText(QRectF(0, m_page.height() - footerHeight(), m_page.width(), footerHeight()),
                            Qt::AlignCenter | Qt::TextSingleLine, text);
    }

    const QPrinter* m_printer;
    const GridControl& m_grid;
    MeasureSetup m_setup;
    std::optional<TextMeasurer> m_measurer;
    PrintFonts m_fonts{QString(), smallestBodyPoints};
    QPainter* m_painter = nullptr;
    QRectF m_page;
    PrintLayout m_layout;
    bool m_counted = false;
    std::vector<QRectF> m_lines; // of the page being painted
};

namespace {

// A grid wider than a portrait page goes across the page.
QPageLayout::Orientation orientationFor(const GridControl& grid, const QPrinter& printer) {
    int pixels = 0;
    for (int c = 0; c < grid.columnCount(); ++c)
        pixels += grid.columnWidth(c);
    const double gridMillimetres = pixels * 25.4 / 96.0;
    QPageLayout portrait = printer.pageLayout();
    portrait.setOrientation(QPageLayout::Portrait);
    return gridMillimetres > portrait.paintRect(QPageLayout::Millimeter).width() ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait;
}

} // namespace

GridPages::GridPages(const GridControl& grid, const QPrinter& printer)
    : GridPages(grid, printer, Count::Now) {}

GridPages::GridPages(const GridControl& grid, const QPrinter& printer, Count count)
    : m_layout(printer.pageLayout()), m_resolution(printer.resolution()) {
    installFontSubstitutes();
    m_painter = std::make_unique<GridPainter>(printer, grid);
    if (count == Count::Now) {
        m_painter->layOut();
        return;
    }
    if (m_painter->layOutFirstPage())
        return;
    m_sizing = m_painter->sizeOtherRows();
    m_context = std::make_unique<QObject>();
    m_sizing->start([context = m_context.get(), this] {
        QMetaObject::invokeMethod(
            context, [this] { finishCount(); }, Qt::QueuedConnection);
    });
}

bool GridPages::fit(const QPrinter& printer) const {
    return printer.resolution() == m_resolution && printer.pageLayout().isEquivalentTo(m_layout);
}

// A count under way stops first: its threads read the grid.
GridPages::~GridPages() {
    m_sizing.reset();
}

int GridPages::count() const {
    return m_painter->pageCount();
}

bool GridPages::counted() const {
    return m_painter->counted();
}

void GridPages::finishCount() {
    if (!m_sizing)
        return;
    m_sizing->wait();
    m_painter->completeLayout(*m_sizing);
    m_sizing.reset();
    if (m_whenCounted)
        m_whenCounted();
}

void GridPages::whenCounted(std::function<void()> counted) {
    m_whenCounted = std::move(counted);
}

void GridPages::paint(QPainter* painter, int page) const {
    if (page >= 0 && page < count())
        m_painter->paintPage(painter, page);
}

void paintGrid(QPrinter* printer, const GridControl& grid) {
    GridPages pages(grid, *printer);
    printPages(printer, pages, grid);
}

namespace {

// The pages (from 0) the printer asks for among those there are, in its
// page order.
std::vector<int> printedRange(const QPrinter& printer, int count) {
    std::vector<int> range;
    if (printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty()) {
        for (const QPageRanges::Range& r : printer.pageRanges().toRangeList())
            for (int page = std::max(r.from, 1); page <= std::min(r.to, count); ++page)
                range.push_back(page - 1);
    } else {
        range.resize(size_t(std::max(count, 0)));
        std::iota(range.begin(), range.end(), 0);
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(range.begin(), range.end());
    return range;
}

} // namespace

void printPages(QPrinter* printer, GridPages& laidOut, const GridControl& grid) {
    std::optional<GridPages> anew;
    if (!laidOut.fit(*printer))
        anew.emplace(grid, *printer);
    else
        laidOut.finishCount();
    const GridPages& pages = anew ? *anew : laidOut;
    const std::vector<int> range = printedRange(*printer, pages.count());
    if (range.empty())
        return;
    // A printer that makes copies itself is sent each page once.
    const int copies = printer->supportsMultipleCopies() ? 1 : std::max(printer->copyCount(), 1);
    const bool collate = printer->collateCopies();
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // Collated, the whole range once per copy; else each page's copies together.
    bool first = true;
    for (int set = 0; set < (collate ? copies : 1); ++set) {
        for (const int page : range) {
            for (int copy = 0; copy < (collate ? 1 : copies); ++copy) {
                if (!std::exchange(first, false))
                    printer->newPage();
                pages.paint(&painter, page);
            }
        }
    }
    painter.end();
}

void setPrintLayoutOfEveryText(bool on) {
    g_layoutOfEveryText = on;
}

void setPrintPartsFrom(int rows) {
    g_partsFrom = rows;
}

void setUpGridPrinter(QPrinter* printer, const GridControl& grid) {
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer->setPageOrientation(orientationFor(grid, *printer));
    printer->setDocName(grid.printTitle());
}

void showGridPrintPreview(GridControl* grid, QWidget* parent) {
    GridPrintPreviewDialog dialog(grid, parent);
    dialog.exec();
}

void printGridPreview(GridControl* grid, const QString& title, const QString& fontName, QWidget* parent) {
    grid->setPrintTitle(title);
    grid->setPrintFontName(fontName);
    grid->printPreview(parent);
}
