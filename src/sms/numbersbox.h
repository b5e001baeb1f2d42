#pragma once
// The read-only box of recipient numbers. It shows the numbers in lines of
// whole entries and lays out only the lines in view, so a list of every
// member shows at once; what leaves it by copy or drag is the numbers text
// itself: the line ends are the box's own and go no further, the list's own
// line breaks go along.
#include <QAbstractScrollArea>
#include <QString>

#include <memory>
#include <vector>

class QMimeData;
class QTextLayout;

class NumbersBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit NumbersBox(QWidget* parent = nullptr);
    ~NumbersBox() override;

    void setNumbers(const QString& numbers);
    const QString& numbers() const { return m_numbers; }

    // The lines as shown, each ended by '\n' but the last.
    int lineCount() const { return int(m_lines.size()); }
    QString lineText(int line) const;
    QString toPlainText() const;
    // Where a line stands in the viewport; empty when it is out of view.
    QRectF lineRect(int line) const;

    // Positions count in the numbers text; the anchor stays where it was.
    void select(qsizetype anchor, qsizetype position);
    void selectAll();
    // The numbers text under the selection.
    QString selectedNumbers() const;
    void copy() const;

protected:
    virtual QMimeData* createMimeDataFromSelection() const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    struct Line {
        qsizetype start;
        qsizetype end; // before the list's own line break, if any
    };
    struct Shown; // the laid-out lines in view

    int entriesPerLine() const;
    void breakLines();
    void updateScrollRange();
    QTextLayout& layoutOf(int line) const;
    qsizetype positionAt(const QPoint& point) const;
    bool selectionHas(qsizetype position) const;
    void dropLayouts() const;

    QString m_numbers;
    std::vector<Line> m_lines;
    int m_perLine = 0;
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    QPoint m_pressedAt;
    bool m_selecting = false;
    bool m_mayDrag = false;
    mutable std::unique_ptr<Shown> m_shown;
};
