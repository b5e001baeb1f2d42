#pragma once
// Driving windows as a person would: wait for a modal window to show, then
// act on it from inside its event loop.
#include "platform/ui/hintlineedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtWidgets>

#include <functional>
#include <memory>

// Whether the busy cursor stands over the program's windows now.
inline bool busyCursorShown() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// Runs act on the first visible top-level window of type W once it shows
// (checked every few milliseconds, for at most timeoutMs).
template <class W> void whenShown(std::function<void(W*)> act, int timeoutMs = 5000) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, timeoutMs] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* target = qobject_cast<W*>(w); target && target->isVisible()) {
                timer->stop();
                timer->deleteLater();
                delete clock;
                act(target);
                return;
            }
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            qWarning("whenShown: window did not show");
        }
    });
    timer->start();
}

// The named child control of a window.
template <class C> C* control(const QObject* window, const QString& name) {
    return window->findChild<C*>(name);
}
template <class C, class W> C* control(const std::unique_ptr<W>& window, const QString& name) {
    return window->template findChild<C*>(name);
}
