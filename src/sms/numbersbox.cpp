#include "sms/numbersbox.h"

#include "sms/bulksend.h"

#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

NumbersBox::NumbersBox(QWidget* parent) : QPlainTextEdit(parent) {}

int NumbersBox::entriesPerLine() const {
    const int entry = fontMetrics().horizontalAdvance(QStringLiteral("13800000000,"));
    const int room = viewport()->width() - 2 * int(document()->documentMargin());
    return std::max(1, room / std::max(1, entry));
}

// Lines of whole entries: a box of one 1.2 MB line takes seconds to lay out,
// short lines are laid out only as they scroll into view.
void NumbersBox::setNumbers(const QString& numbers) {
    const int perLine = entriesPerLine();
    m_numbers = numbers;
    m_layoutBreaks.clear();
    m_crLfs.clear();
    QString shown;
    shown.reserve(numbers.size() + numbers.size() / (BulkSend::kBytesPerNumber * perLine) + 1);
    int position = 0; // in the document
    int entries = 0;
    for (qsizetype i = 0; i < numbers.size(); ++i, ++position) {
        const QChar c = numbers[i];
        shown.append(c);
        // The document keeps CR LF as one line break.
        if (c == QLatin1Char('\r') && i + 1 < numbers.size() && numbers[i + 1] == QLatin1Char('\n')) {
            m_crLfs.append(position);
            shown.append(numbers[++i]);
        } else if (c == QLatin1Char(',') && ++entries % perLine == 0 && i + 1 < numbers.size()) {
            m_layoutBreaks.append(++position);
            shown.append(QLatin1Char('\n'));
        }
    }
    setPlainText(shown);
}

qsizetype NumbersBox::numbersPosition(int documentPosition) const {
    const auto before = [documentPosition](const QList<int>& positions) {
        return std::lower_bound(positions.begin(), positions.end(), documentPosition) - positions.begin();
    };
    return documentPosition - before(m_layoutBreaks) + before(m_crLfs);
}

QString NumbersBox::selectedNumbers() const {
    const QTextCursor cursor = textCursor();
    const qsizetype from = numbersPosition(cursor.selectionStart());
    return m_numbers.mid(from, numbersPosition(cursor.selectionEnd()) - from);
}

QMimeData* NumbersBox::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(selectedNumbers());
    return data;
}
