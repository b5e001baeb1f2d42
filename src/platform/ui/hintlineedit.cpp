#include "platform/ui/hintlineedit.h"

#include <QMouseEvent>

HintLineEdit::HintLineEdit(QWidget* parent) : QLineEdit(parent) {}

void HintLineEdit::setGrey(bool grey) {
    QPalette p = palette();
    p.setColor(QPalette::Text, grey ? QColor(192, 192, 192) : QColor(Qt::black));
    setPalette(p);
}

void HintLineEdit::setHint(const QString& hint) {
    m_hint = hint;
    if (text().isEmpty())
        showHint();
}

void HintLineEdit::showHint() {
    setGrey(true);
    setText(m_hint);
}

void HintLineEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (m_rule == ClearRule::EveryPress || showsHint())) {
        setGrey(false);
        clear();
    }
    QLineEdit::mousePressEvent(event);
}

void HintLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Focus taken by another window (a message box that this box's own
    // text-change handler opened) is no leaving of the box.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (text().isEmpty() && !m_hint.isEmpty())
        showHint();
}
