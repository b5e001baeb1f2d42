#pragma once
// The preview of a text message a dialog is about to send: a group placed
// in the dialog's form around a text box, a character counter and a close
// button. The dialog's form holds those three as the group's children.
#include <QGroupBox>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class NoticePreviewBox : public QGroupBox {
    Q_OBJECT
public:
    explicit NoticePreviewBox(QWidget* parent = nullptr);

    // Once the form is set up: hides the preview, gives the close button its
    // cross and keeps the counter at counterText of the box's text.
    void attachParts(std::function<QString(const QString&)> counterText);

    // Refuses with emptyMessage while input is empty; otherwise shows the
    // preview with the composed text (a text of nothing leaves the box as it is).
    void showPreview(const QLineEdit* input, const QString& emptyMessage, const QString& emptyTitle,
                     const std::function<std::optional<QString>()>& compose);

    QPlainTextEdit* textBox() const;

private:
    QLabel* counter() const;
    QToolButton* closeButton() const;
};
