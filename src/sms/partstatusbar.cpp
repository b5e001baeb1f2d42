/*
 * Builds the status bar from plain-text labels of fixed width and lets callers read or change one
 * part's text by its index.
 */
#include "sms/partstatusbar.h"

#include <QLabel>

PartStatusBar::PartStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

void PartStatusBar::setParts(const QList<int>& widths, const QStringList& texts) {
    // The old labels are deleted, so each call replaces the parts rather than adding to them.
    qDeleteAll(m_parts);
    m_parts.clear();
    for (qsizetype i = 0; i < widths.size(); ++i) {
        // When there are fewer texts than widths, the extra parts start empty.
        auto* part = new QLabel(texts.value(i), this);
        // Parts show gateway replies and counts: never rich text.
        part->setTextFormat(Qt::PlainText);
        part->setFixedWidth(widths[i]);
        addWidget(part);
        m_parts.append(part);
    }
}

void PartStatusBar::setPartText(int part, const QString& text) {
    // An index outside the parts is ignored, and partText gives an empty string for one.
    if (part >= 0 && part < m_parts.size())
        m_parts[part]->setText(text);
}

QString PartStatusBar::partText(int part) const {
    return part >= 0 && part < m_parts.size() ? m_parts[part]->text() : QString();
}
