#pragma once
// The read-only box of recipient numbers. It shows the numbers in lines of
// whole entries, but what leaves it by copy or drag is the numbers text
// itself: the line breaks are the box's own and go no further.
#include <QList>
#include <QPlainTextEdit>
#include <QString>

class QMimeData;

class NumbersBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NumbersBox(QWidget* parent = nullptr);

    void setNumbers(const QString& numbers);
    // The numbers text under the selection, without the layout's breaks.
    QString selectedNumbers() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    int entriesPerLine() const;
    qsizetype numbersPosition(int documentPosition) const;

    QString m_numbers;
    QList<int> m_layoutBreaks; // document positions of the breaks the box added
    QList<int> m_crLfs;        // document positions of CR LF pairs, one place each there
};
