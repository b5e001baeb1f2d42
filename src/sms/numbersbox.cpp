/*
 * Keeps the recipients' numbers as one string and breaks it into lines of at most entriesPerLine
 * comma-ended entries. Only the lines that are painted, measured or hit-tested get a QTextLayout,
 * kept in Shown until the cache fills or the width or font changes. Scrolling counts whole lines,
 * and the scroll bar's value is the first line shown. The selection is an anchor and a position in
 * the numbers text, shared by painting, copy, drag, the mouse selection clipboard and the context
 * menu. A change of width or font breaks the lines again and redoes the scroll range.
 */
#include "sms/numbersbox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <unordered_map>

namespace {

// As a text document's margin, so the lines stand where an edit box puts them.
constexpr int kMargin = 4;
// Tabs in the text stop every 80 pixels when a line is laid out.
constexpr qreal kTabStop = 80;
// Laid-out lines kept: a few screens of the box.
constexpr size_t kKeptLayouts = 256;

} // namespace

// Maps a line's index to its layout and sits behind a pointer, so the header needs no QTextLayout
// definition.
struct NumbersBox::Shown {
    std::unordered_map<int, std::unique_ptr<QTextLayout>> layouts;
};

// The box starts read-only with no text and takes keyboard focus for copy and select-all.
NumbersBox::NumbersBox(QWidget* parent) : QAbstractScrollArea(parent), m_shown(std::make_unique<Shown>()) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // lines wrap at the box's width
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // One scroll step is one line, since the scroll value counts lines, not pixels.
    verticalScrollBar()->setSingleStep(1);
    // Even empty text gives one empty line, so lineCount is at least 1 from the start.
    breakLines();
}

NumbersBox::~NumbersBox() = default;

int NumbersBox::entriesPerLine() const {
    // A sample entry of 11 digits and a comma sets the width. With 96 pixels an entry and a
    // 408-pixel viewport, the room is 400 and a line holds 4 entries.
    const int entry = fontMetrics().horizontalAdvance(QStringLiteral("13800000000,"));
    const int room = viewport()->width() - 2 * kMargin;
    // Both guards keep the result at least 1 for a zero-width viewport or font.
    return std::max(1, room / std::max(1, entry));
}

void NumbersBox::setNumbers(const QString& numbers) {
    m_numbers = numbers;
    m_anchor = m_position = 0;
    m_selecting = m_mayDrag = false;
    // The width may have changed since the last break, so the count per line is taken again before
    // breaking.
    m_perLine = entriesPerLine();
    breakLines();
    // The view goes back to the first line before the range is set from the new lines.
    verticalScrollBar()->setValue(0);
    updateScrollRange();
    viewport()->update();
}

// Lines of whole entries; the list's own line breaks (CR LF, CR or LF)
// end a line too and start the count again.
void NumbersBox::breakLines() {
    dropLayouts();
    m_lines.clear();
    const QChar* text = m_numbers.constData();
    const qsizetype size = m_numbers.size();
    // m_perLine is 0 until a width is known, so each comma could otherwise end a line.
    const int perLine = std::max(1, m_perLine);
    qsizetype start = 0;
    int entries = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n') {
            // The line ends before its break character, and a CR LF pair counts as one break.
            m_lines.push_back({start, i});
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
            entries = 0;
        } else if (c == u',' && ++entries == perLine && i + 1 < size) {
            m_lines.push_back({start, i + 1});
            start = i + 1;
            entries = 0;
        }
    }
    // The last line is always added, so a text that ends in a line break has an empty last line.
    m_lines.push_back({start, size});
}

QString NumbersBox::lineText(int line) const {
    // The line must lie in 0 to lineCount() - 1.
    const Line& l = m_lines[size_t(line)];
    return m_numbers.mid(l.start, l.end - l.start);
}

QString NumbersBox::toPlainText() const {
    QString shown;
    // The extra room covers the '\n' put between lines. The list's own breaks come out as '\n'
    // too, a CR LF pair included.
    shown.reserve(m_numbers.size() + lineCount());
    for (int line = 0; line < lineCount(); ++line) {
        if (line > 0)
            shown.append(QLatin1Char('\n'));
        const Line& l = m_lines[size_t(line)];
        shown.append(QStringView(m_numbers).mid(l.start, l.end - l.start));
    }
    return shown;
}

void NumbersBox::select(qsizetype anchor, qsizetype position) {
    // Out-of-range positions are pulled into 0 to the text's size, so callers need no checks.
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_numbers.size());
    m_position = std::clamp<qsizetype>(position, 0, m_numbers.size());
    viewport()->update();
}

void NumbersBox::selectAll() {
    select(0, m_numbers.size());
}

QString NumbersBox::selectedNumbers() const {
    const qsizetype from = std::min(m_anchor, m_position);
    // Anchor and position may stand in either order.
    return m_numbers.mid(from, std::max(m_anchor, m_position) - from);
}

QMimeData* NumbersBox::createMimeDataFromSelection() const {
    // The caller's clipboard or drag takes ownership of the new object.
    auto* data = new QMimeData;
    data->setText(selectedNumbers());
    return data;
}

void NumbersBox::copy() const {
    // With no selection the clipboard keeps what it held.
    if (m_anchor != m_position)
        QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

bool NumbersBox::selectionHas(qsizetype position) const {
    // The span is half-open: a position at the selection's end is outside it.
    return m_anchor != m_position && position >= std::min(m_anchor, m_position) &&
           position < std::max(m_anchor, m_position);
}

void NumbersBox::dropLayouts() const {
    m_shown->layouts.clear();
}

// A returned reference lives only until the cache is next cleared, which a later call for a new
// line can do, so callers use it before asking for another line.
QTextLayout& NumbersBox::layoutOf(int line) const {
    auto found = m_shown->layouts.find(line);
    if (found != m_shown->layouts.end())
        return *found->second;
    if (m_shown->layouts.size() >= kKeptLayouts)
        dropLayouts();
    auto layout = std::make_unique<QTextLayout>(lineText(line), font());
    QTextOption option;
    // A line wider than the box, such as one long entry, still wraps even without spaces.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(kTabStop);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    // Rows wrap at the viewport's width less both margins and are stacked downwards, so
    // boundingRect's height is the whole line's height.
    const qreal width = std::max(1, viewport()->width() - 2 * kMargin);
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLineWidth(width);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout->endLayout();
    return *m_shown->layouts.emplace(line, std::move(layout)).first->second;
}

// The last screen ends with the last line, as in an edit box.
void NumbersBox::updateScrollRange() {
    const qreal room = viewport()->height() - 2 * kMargin;
    qreal used = 0;
    int fit = 0;
    // Counts, from the last line up, how many whole lines fit in the view. With lines of 20 pixels
    // and 392 pixels of room, 19 fit, and 100 lines give a range of 0 to 81.
    for (int line = lineCount() - 1; line >= 0; --line) {
        used += layoutOf(line).boundingRect().height();
        if (used > room)
            break;
        ++fit;
    }
    // A line taller than the view still counts as a page, so it can be scrolled to.
    fit = std::max(1, fit);
    verticalScrollBar()->setPageStep(fit);
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - fit));
}

void NumbersBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const qsizetype from = std::min(m_anchor, m_position);
    const qsizetype to = std::max(m_anchor, m_position);
    const int bottom = viewport()->height();
    qreal y = kMargin;
    // Painting starts at the line the scroll value names and stops once the view's bottom is
    // passed.
    for (int line = verticalScrollBar()->value(); line < lineCount() && y < bottom; ++line) {
        QTextLayout& layout = layoutOf(line);
        const Line& l = m_lines[size_t(line)];
        QList<QTextLayout::FormatRange> selected;
        // The selection is clipped to this line and made relative to its start. A selection of 10
        // to 30 on a line of 24 to 48 marks 6 characters from 0. The break between lines is never
        // marked.
        if (const qsizetype a = std::max(from, l.start), b = std::min(to, l.end); a < b) {
            QTextLayout::FormatRange range;
            range.start = int(a - l.start);
            range.length = int(b - a);
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            selected.append(range);
        }
        painter.setPen(palette().color(QPalette::Text));
        layout.draw(&painter, QPointF(kMargin, y), selected);
        y += layout.boundingRect().height();
    }
}

QRectF NumbersBox::lineRect(int line) const {
    qreal y = kMargin;
    // Walks the lines as paintEvent places them. A line above the scroll value or below the bottom
    // gives an empty rect.
    for (int shown = verticalScrollBar()->value(); shown < lineCount() && y < viewport()->height(); ++shown) {
        const QRectF bounds = layoutOf(shown).boundingRect();
        if (shown == line)
            return QRectF(kMargin, y, viewport()->width() - 2 * kMargin, bounds.height());
        y += bounds.height();
    }
    return {};
}

// The numbers position under a point of the viewport; below the last line in
// view is the end of that line.
qsizetype NumbersBox::positionAt(const QPoint& point) const {
    qreal y = kMargin;
    for (int line = verticalScrollBar()->value(); line < lineCount(); ++line) {
        const QTextLayout& layout = layoutOf(line);
        const qreal height = layout.boundingRect().height();
        // The last line of the text, or the line that reaches the view's bottom, also catches
        // every point below it.
        const bool last = line + 1 == lineCount() || y + height >= viewport()->height();
        if (point.y() < y + height || last) {
            const Line& l = m_lines[size_t(line)];
            if (point.y() >= y + height)
                return l.end;
            for (int i = 0; i < layout.lineCount(); ++i) {
                const QTextLine row = layout.lineAt(i);
                // Within a line, the first row whose bottom lies below the point takes it, and the
                // last row takes anything lower. The x coordinate is measured from the margin.
                if (point.y() < y + row.y() + row.height() || i + 1 == layout.lineCount())
                    return l.start + row.xToCursor(point.x() - kMargin);
            }
        }
        y += height;
    }
    // A point that no walked line claims counts as the end of the text.
    return m_numbers.size();
}

void NumbersBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // m_perLine is 0 before the first resize, so the first resize always breaks the lines.
    if (const int perLine = entriesPerLine(); perLine != m_perLine) {
        m_perLine = perLine;
        breakLines();
    }
    // The layouts are dropped even when the breaks stay, since the wrap width has changed.
    dropLayouts();
    updateScrollRange();
}

void NumbersBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes both the entry width and the line heights, so the lines are broken
        // again and the layouts made with the old font go.
        m_perLine = entriesPerLine();
        breakLines();
        updateScrollRange();
        viewport()->update();
    }
}

void NumbersBox::scrollContentsBy(int, int) {
    // The scroll value only picks the first line painted, so the whole viewport is painted again
    // instead of being shifted.
    viewport()->update();
}

void NumbersBox::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy)
        return copy();
    if (event == QKeySequence::SelectAll)
        return selectAll();
    // Other keys go to the scroll area, which moves the scroll bars.
    QAbstractScrollArea::keyPressEvent(event);
}

void NumbersBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const qsizetype at = positionAt(event->position().toPoint());
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // A press inside the selection keeps the selection and waits to see whether a drag or a plain
    // click follows.
    if (!extend && selectionHas(at)) {
        m_mayDrag = true;
        m_pressedAt = event->position().toPoint();
        return;
    }
    // With Shift the anchor stays and only the position moves, so the selection grows from where
    // it began.
    if (!extend)
        m_anchor = at;
    m_position = at;
    m_selecting = true;
    viewport()->update();
}

void NumbersBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_mayDrag) {
        // A drag starts only once the mouse has moved the platform's drag distance from the press.
        if ((at - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
            return;
        m_mayDrag = false;
        auto* drag = new QDrag(this);
        drag->setMimeData(createMimeDataFromSelection());
        // Only copying is offered, and the box's selection stays as it was.
        drag->exec(Qt::CopyAction);
        return;
    }
    if (!m_selecting)
        return;
    // Past the edge the box scrolls on, a line a move.
    QScrollBar* bar = verticalScrollBar();
    // Outside the view the position is taken at the nearest edge after scrolling one line.
    if (at.y() < 0)
        bar->setValue(bar->value() - 1);
    else if (at.y() >= viewport()->height())
        bar->setValue(bar->value() + 1);
    m_position = positionAt(QPoint(at.x(), std::clamp(at.y(), 0, viewport()->height() - 1)));
    viewport()->update();
}

void NumbersBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    // m_mayDrag is still set only when no drag began.
    if (m_mayDrag) { // a click in the selection, no drag: the cursor goes there
        m_anchor = m_position = positionAt(event->position().toPoint());
        viewport()->update();
    }
    m_mayDrag = m_selecting = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Where the platform has a mouse selection clipboard, the released selection goes there as
    // well.
    if (clipboard->supportsSelection() && m_anchor != m_position)
        clipboard->setMimeData(createMimeDataFromSelection(), QClipboard::Selection);
}

void NumbersBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    const qsizetype at = positionAt(event->position().toPoint());
    // Finds the last line whose start is at or before the position. Starts ascend from 0, so
    // stepping back one is always valid.
    const auto line = std::upper_bound(m_lines.begin(), m_lines.end(), at,
                                       [](qsizetype p, const Line& l) { return p < l.start; }) -
                      1;
    const QString text = m_numbers.mid(line->start, line->end - line->start);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    // The offset is clamped to the line text's size.
    const qsizetype offset = std::min(at - line->start, text.size());
    words.setPosition(offset);
    qsizetype start = words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                          ? offset
                          : words.toPreviousBoundary();
    start = std::max<qsizetype>(0, start);
    words.setPosition(start);
    qsizetype end = words.toNextBoundary();
    // With no next boundary the selection runs to the line's end.
    if (end < 0)
        end = text.size();
    select(line->start + start, line->start + end);
    // The press before the double click set m_selecting, which is cleared so that moving the mouse
    // does not change the word.
    m_selecting = false;
}

void NumbersBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto shortcut = [](QKeySequence::StandardKey key) {
        // A tab in a menu text puts the shortcut in the right-hand column.
        return QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    };
    QAction* copying = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-copy")),
                                      QCoreApplication::translate("QWidgetTextControl", "&Copy") +
                                          shortcut(QKeySequence::Copy),
                                      this, [this] { copy(); });
    // Copy is offered only when something is selected, and Select All only when there is text.
    copying->setEnabled(m_anchor != m_position);
    menu.addSeparator();
    QAction* all = menu.addAction(QIcon::fromTheme(QStringLiteral("edit-select-all")),
                                  QCoreApplication::translate("QWidgetTextControl", "Select All") +
                                      shortcut(QKeySequence::SelectAll),
                                  this, [this] { selectAll(); });
    all->setEnabled(!m_numbers.isEmpty());
    menu.exec(event->globalPos());
}
