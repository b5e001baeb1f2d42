/*
 * Two event filters, each parented to its box so it is deleted with it, consume Enter and keypad
 * Enter. EnterKeyFilter acts on the press, skipping auto-repeats. EnterKeyUpFilter notes a real
 * press and acts on the matching non-repeat release.
 */
#include "platform/ui/enterkey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QWidget* box, std::function<void()> action) : QObject(box), m_action(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (m_action && !key->isAutoRepeat())
                    m_action();
                // The event is consumed even with no action, so no default button sees it.
                return true;
            }
        }
        // Every other key and event passes on unchanged.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

class EnterKeyUpFilter : public QObject {
public:
    EnterKeyUpFilter(QWidget* box, std::function<void()> action)
        : QObject(box), m_action(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress) {
            // A repeat keeps the current state, so repeats that follow a press made elsewhere
            // never arm it.
            m_pressed = !key->isAutoRepeat() || m_pressed;
        } else if (!key->isAutoRepeat() && m_pressed) {
            // Cleared before the action runs, so a second release does nothing.
            m_pressed = false;
            m_action();
        }
        return true; // never the dialog's default button as well
    }

private:
    std::function<void()> m_action;
    bool m_pressed = false;
};

} // namespace

void onEnterKey(QWidget* box, std::function<void()> action) {
    box->installEventFilter(new EnterKeyFilter(box, std::move(action)));
}

void onEnterKeyUp(QWidget* box, std::function<void()> action) {
    box->installEventFilter(new EnterKeyUpFilter(box, std::move(action)));
}
