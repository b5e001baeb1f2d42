/*
 * Finds the preview's text box, counter and close button as the group's direct children by type
 * alone, without object names, so the first direct child of each type is the one used. attachParts
 * hides the group, makes the close button hide it and keeps the counter in step with the box.
 * showPreview refuses while the input is empty, otherwise shows the group and fills the box from
 * compose.
 */
#include "transactions/noticepreview.h"

#include "platform/seams.h"
#include "platform/ui/glyphicon.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

NoticePreviewBox::NoticePreviewBox(QWidget* parent) : QGroupBox(parent) {}

QPlainTextEdit* NoticePreviewBox::textBox() const {
    return findChild<QPlainTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

QLabel* NoticePreviewBox::counter() const {
    return findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

QToolButton* NoticePreviewBox::closeButton() const {
    return findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
}

void NoticePreviewBox::attachParts(std::function<QString(const QString&)> counterText) {
    hide();
    if (QToolButton* close = closeButton()) {
        close->setIcon(glyphIcon(QStringLiteral("×"), QColor(0xc0, 0x40, 0x40), 16));
        close->setIconSize(QSize(16, 16));
        // Closing only hides the group; the box keeps its text until the next composed text
        // replaces it.
        connect(close, &QToolButton::clicked, this, &QWidget::hide);
    }
    QPlainTextEdit* box = textBox();
    QLabel* count = counter();
    if (!box || !count || !counterText)
        return;
    // The counter changes only on textChanged, so it stays as it is until the box's text first
    // changes.
    connect(box, &QPlainTextEdit::textChanged, count,
            [box, count, counterText] { count->setText(counterText(box->toPlainText())); });
}

void NoticePreviewBox::showPreview(const QLineEdit* input, const QString& emptyMessage,
                                   const QString& emptyTitle,
                                   const std::function<std::optional<QString>()>& compose) {
    // A null input skips this check and goes straight to the preview.
    if (input && input->text().isEmpty()) {
        showMessage(emptyMessage, emptyTitle, MsgIcon::Information);
        return;
    }
    // Shown before composing, so a nullopt text or a missing box still shows the group with its
    // earlier text.
    show();
    QPlainTextEdit* box = textBox();
    if (!compose || !box)
        return;
    if (const std::optional<QString> text = compose())
        box->setPlainText(*text);
}
