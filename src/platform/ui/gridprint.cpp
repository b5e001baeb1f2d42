#include "platform/ui/gridprint.h"

#include "platform/ui/fontsubstitutes.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridpreviewdialog.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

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

// Row heights and pages of a grid on one page.
struct PrintLayout {
    std::vector<double> heights;
    std::vector<Page> pages;
};

bool g_layoutOfEveryText = false;
int g_partsFrom = 0;

// What measuring the rows needs.
struct MeasureSetup {
    const QPrinter* printer = nullptr;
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

// Whether the text takes one line of the width in the font on the printer.
bool fitsOneLine(const QString& text, const QFont& font, const QPrinter* printer, double innerWidth) {
    return !text.contains(u'\n') && QFontMetricsF(font, printer).horizontalAdvance(text) <= innerWidth;
}

// Heights of cell texts in the print fonts, with what it has measured.
class TextMeasurer {
public:
    explicit TextMeasurer(const MeasureSetup& setup)
        : m_setup(setup), m_fonts(setup.family, setup.bodyPoints) {}

    QFontMetricsF metrics(const QFont& font) const { return QFontMetricsF(font, m_setup.printer); }

    double minimumRowHeight() { return lineHeight(m_fonts.body) + 2 * m_setup.padY; }

    double cellHeight(const QString& text, CellStyle style, int left, int right) {
        const double inner = std::max(m_setup.width(left, right) - 2 * m_setup.padX, 1.0);
        return textHeight(text, m_fonts.of(style), inner) + 2 * m_setup.padY;
    }

    // The widest advances of the plain characters (plainCharacterRanges) in
    // the body font, by class; room still to be set.
    PlainTextBound plainBound() {
        FontMeasures& measures = measuresOf(m_fonts.body);
        PlainTextBound bound;
        const PlainTextBound classes{0, 1, 2}; // each class's width its number
        double* widest[] = {&bound.digit, &bound.ascii, &bound.wide};
        for (const CharacterRange& range : plainCharacterRanges) {
            for (char32_t c = range.first; c <= range.last; ++c) {
                double& w = *widest[int(plainCharacterWidth(c, classes))];
                w = std::max(w, measures.metrics->horizontalAdvance(QChar(char16_t(c))));
            }
        }
        return bound;
    }

private:
    struct FontMeasures {
        std::optional<QFontMetricsF> metrics;
        double lineHeight = 0;                            // asked once: the font's metrics take a lock
        double laidOutLine = 0;                           // of a line of a layout, which rounds up
        std::vector<double> advances;                     // by character, negative until measured
        std::map<qint64, QHash<QString, double>> heights; // of laid out texts, by width
        std::vector<char16_t> standIns;                   // by character, 0 for none
    };

    FontMeasures& measuresOf(const QFont& font) {
        FontMeasures& measures = m_measures[&font];
        if (!measures.metrics) {
            measures.metrics.emplace(metrics(font));
            measures.lineHeight = measures.metrics->height();
            measures.advances.assign(0x10000, -1);
        }
        return measures;
    }

    double lineHeight(const QFont& font) { return measuresOf(font).lineHeight; }

    double laidOutLine(const QFont& font, FontMeasures& measures) const {
        if (measures.laidOutLine <= 0) {
            QTextLayout layout(QStringLiteral("0"), font, m_setup.printer);
            measures.laidOutLine = wrap(layout, 1e9);
        }
        return measures.laidOutLine;
    }

    // The sum of the characters' own advances, each measured once: the
    // print fonts neither shape nor kern, so it is the text's width on one
    // line. Nothing for a text with a line break or a character outside the
    // basic plane.
    static std::optional<double> plainWidth(const QString& text, FontMeasures& measures) {
        double width = 0;
        for (const QChar c : text) {
            if (c.isSurrogate() || c == u'\n' || c == u'\r')
                return std::nullopt;
            double& advance = measures.advances[c.unicode()];
            if (advance < 0)
                advance = measures.metrics->horizontalAdvance(c);
            width += advance;
        }
        return width;
    }

    // The lines of a run of digits too wide for one: they hold no break
    // between words, so each line takes as many digits as fit. Nothing when
    // a line ends too close to the width to tell.
    std::optional<int> digitLines(const QString& text, FontMeasures& measures, double innerWidth) const {
        int lines = 1;
        double line = 0;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
            const double advance = measures.advances[c.unicode()];
            if (std::abs(line + advance - innerWidth) < kNearWidth)
                return std::nullopt;
            if (line > 0 && line + advance > innerWidth) {
                ++lines;
                line = 0;
            }
            line += advance;
        }
        return lines;
    }

    // Each digit and each ideograph of the font (no fallback) as the first
    // of its kind with the same advance: characters of one line-break class
    // and one advance lay out alike, so a text with each replaced by its
    // stand-in breaks into the same lines.
    const std::vector<char16_t>& standIns(const QFont& font) {
        FontMeasures& measures = measuresOf(font);
        if (measures.standIns.empty()) {
            const QFontMetricsF& m = *measures.metrics;
            measures.standIns.assign(size_t(lastIdeograph) + 1, 0);
            const auto group = [&](char16_t first, char16_t last) {
                QHash<double, char16_t> byAdvance;
                for (char32_t c = first; c <= last; ++c) {
                    if (!m.inFontUcs4(uint(c)))
                        continue;
                    const double advance = m.horizontalAdvance(QChar(char16_t(c)));
                    const auto it = byAdvance.constFind(advance);
                    measures.standIns[c] =
                        it != byAdvance.constEnd() ? *it : byAdvance[advance] = char16_t(c);
                }
            };
            group(u'0', u'9');
            group(firstIdeograph, lastIdeograph);
        }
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
        if (fitsOneLine(text, font, m_setup.printer, innerWidth))
            return lineHeight(font);
        QTextLayout layout(layoutText(text), font, m_setup.printer);
        return std::max(wrap(layout, innerWidth), lineHeight(font));
    }

    // Widths this close to a line's are left to the text layout (printer pixels).
    static constexpr double kNearWidth = 0.5;

    const MeasureSetup& m_setup;
    PrintFonts m_fonts;
    std::map<const QFont*, FontMeasures> m_measures; // of m_fonts
    QString m_form;
};

} // namespace

// Lays a grid out on a printer's pages and paints them.
class GridPainter {
public:
    // Measures the rows and lays them out on the printer's page, in its
    // resolution; nothing is painted yet.
    GridPainter(const QPrinter& printer, const GridControl& grid) : m_printer(&printer), m_grid(grid) {
        m_page = QRectF(0, 0, printer.width(), printer.height());
        const double pixelScale = layoutColumns();
        m_setup.printer = m_printer;
        m_setup.family = m_grid.printFontName().isEmpty() ? m_grid.font().family() : m_grid.printFontName();
        m_setup.bodyPoints = bodyPoints(pixelScale);
        m_setup.padX = padX();
        m_setup.padY = padY();
        m_fonts = PrintFonts(m_setup.family, m_setup.bodyPoints);
        m_measurer.emplace(m_setup);
        measureRows();
        paginate();
    }

    int pageCount() const { return int(m_layout.pages.size()); }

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
            widths[size_t(c)] = m_grid.isColumnHidden(c) ? 0 : std::max(m_grid.columnWidth(c), 0);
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

    void measureRows() {
        m_layout.heights.assign(size_t(m_grid.rowCount()), -1);
        measureKeyedRows();
        for (int r = 0; r < m_grid.rowCount(); ++r)
            if (m_layout.heights[size_t(r)] < 0)
                m_layout.heights[size_t(r)] = measureRow(r);
    }

    double measureRow(int r) {
        double h = m_measurer->minimumRowHeight();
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
            h = std::max(h, m_measurer->cellHeight(text, m_grid.cell(r, c).style, c, right));
        }
        return h;
    }

    // Whether a number's shown text (its digits, a sign when negative and a
    // point with two decimals for money) surely fits the bound.
    static bool numberFits(double value, ColumnKind kind, const PlainTextBound& bound) {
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

    // The rows read from the grid's row source, outside merges: only their
    // texts that may not fit one line are made and measured, since a plain
    // text whose characters' widest advances fit its column surely fits.
    void measureKeyedRows() {
        const int cols = m_grid.columnCount();
        std::vector<bool> merged(size_t(m_grid.rowCount()), false);
        for (const CellRange& m : m_grid.merges())
            for (int r = m.top; r <= m.bottom; ++r)
                merged[size_t(r)] = true;
        const PlainTextBound plain = m_measurer->plainBound();
        std::vector<PlainTextBound> bounds(static_cast<size_t>(cols), plain);
        std::vector<ColumnKind> kinds(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            kinds[size_t(c)] = m_grid.columnKind(c);
            // Short of the width: texts near it are left to the measuring.
            bounds[size_t(c)].room = std::max(width(c, c) - 2 * padX(), 1.0) * 0.98;
        }
        const auto measure = [&](TextMeasurer& measurer, const GridRowChunk& chunk) {
            const double minimum = measurer.minimumRowHeight();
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
                    h = std::max(h, measurer.cellHeight(m_grid.shownText(cell, c), cell.style, c, c));
                }
                m_layout.heights[size_t(r)] = h;
            }
        };
        // A long grid is read and measured in parts at once, each part's
        // measurer made on its own thread (fonts are not shared between threads).
        const int partsFrom = g_partsFrom > 0 ? g_partsFrom : kRowsForParts;
        const int parts =
            m_grid.rowCount() < partsFrom ? 1 : std::clamp(QThread::idealThreadCount(), 2, kMostParts);
        std::vector<std::optional<TextMeasurer>> measurers(static_cast<size_t>(parts));
        m_grid.readLongTexts(
            bounds,
            [&](int part, GridRowChunk&& chunk) {
                if (part == 0) {
                    measure(*m_measurer, chunk);
                    return;
                }
                std::optional<TextMeasurer>& own = measurers[size_t(part)];
                if (!own)
                    own.emplace(m_setup);
                measure(*own, chunk);
            },
            parts,
            [&](int part) {
                if (part > 0)
                    measurers[size_t(part)].reset(); // on the thread that made it
            });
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

    void paginate() {
        const int rows = m_grid.rowCount();
        const bool repeat = rows > 1 && repeatsHeader();
        const double bottom = m_page.height() - footerHeight();
        m_layout.pages.assign(1, Page());
        double y = 0;
        double limit = bottom - titleHeight();
        bool pageHasRows = false;
        for (int r = 0; r < rows; ++r) {
            const double h = m_layout.heights[size_t(r)];
            if (pageHasRows && y + h > limit) {
                m_layout.pages.emplace_back();
                y = 0;
                limit = bottom;
                pageHasRows = false;
                if (repeat) {
                    m_layout.pages.back().rows.push_back(0);
                    m_layout.pages.back().tops.push_back(0);
                    y = m_layout.heights[0];
                }
            }
            m_layout.pages.back().rows.push_back(r);
            m_layout.pages.back().tops.push_back(y);
            y += h;
            pageHasRows = true;
        }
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
        m_painter->setFont(m_fonts.footer);
        m_painter->setPen(Qt::black);
        const QString text = QStringLiteral("第 %1 页，共 %2 页").arg(index + 1).arg(m_layout.pages.size());
        m_painter->drawText(QRectF(0, m_page.height() - footerHeight(), m_page.width(), footerHeight()),
                            Qt::AlignCenter | Qt::TextSingleLine, text);
    }

    // Grids shorter than this are measured on this thread alone.
    static constexpr int kRowsForParts = 200000;
    static constexpr int kMostParts = 4;

    const QPrinter* m_printer;
    const GridControl& m_grid;
    MeasureSetup m_setup;
    std::optional<TextMeasurer> m_measurer;
    PrintFonts m_fonts{QString(), smallestBodyPoints};
    QPainter* m_painter = nullptr;
    QRectF m_page;
    PrintLayout m_layout;
    std::vector<QRectF> m_lines; // of the page being painted
};

namespace {

// A grid wider than a portrait page goes across the page.
QPageLayout::Orientation orientationFor(const GridControl& grid, const QPrinter& printer) {
    int pixels = 0;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (!grid.isColumnHidden(c))
            pixels += grid.columnWidth(c);
    const double gridMillimetres = pixels * 25.4 / 96.0;
    QPageLayout portrait = printer.pageLayout();
    portrait.setOrientation(QPageLayout::Portrait);
    return gridMillimetres > portrait.paintRect(QPageLayout::Millimeter).width() ? QPageLayout::Landscape
                                                                                 : QPageLayout::Portrait;
}

} // namespace

GridPages::GridPages(const GridControl& grid, const QPrinter& printer)
    : m_layout(printer.pageLayout()), m_resolution(printer.resolution()) {
    installFontSubstitutes();
    m_painter = std::make_unique<GridPainter>(printer, grid);
}

bool GridPages::fit(const QPrinter& printer) const {
    return printer.resolution() == m_resolution && printer.pageLayout().isEquivalentTo(m_layout);
}

GridPages::~GridPages() = default;

int GridPages::count() const {
    return m_painter->pageCount();
}

void GridPages::paint(QPainter* painter, int page) const {
    if (page >= 0 && page < count())
        m_painter->paintPage(painter, page);
}

void paintGrid(QPrinter* printer, const GridControl& grid) {
    printPages(printer, GridPages(grid, *printer), grid);
}

void printPages(QPrinter* printer, const GridPages& laidOut, const GridControl& grid) {
    std::optional<GridPages> anew;
    if (!laidOut.fit(*printer))
        anew.emplace(grid, *printer);
    const GridPages& pages = anew ? *anew : laidOut;
    QPainter painter;
    if (!painter.begin(printer))
        return;
    for (int i = 0; i < pages.count(); ++i) {
        if (i > 0)
            printer->newPage();
        pages.paint(&painter, i);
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
