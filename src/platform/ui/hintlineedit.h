#pragma once
// An input box that shows a grey hint text while it holds no value. The hint
// is real text (setting it raises the text-change event, as callers expect);
// a mouse press empties it, and it comes back when the box loses the focus empty.
#include <QLineEdit>

class HintLineEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class ClearRule { WhileHint, EveryPress };
    explicit HintLineEdit(QWidget* parent = nullptr);

    void setHint(const QString& hint); // shows it now when the box is empty
    QString hint() const { return m_hint; }
    void setClearRule(ClearRule rule) { m_rule = rule; }
    bool showsHint() const { return !m_hint.isEmpty() && text() == m_hint; }
    // Puts the hint back in grey, as at start.
    void showHint();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setGrey(bool grey);
    QString m_hint;
    ClearRule m_rule = ClearRule::WhileHint;
};
