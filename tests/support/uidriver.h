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

#include <cstdlib>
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

// Turns the mouse wheel over the middle of the widget by whole notches,
// each sent as a wheel event of its own; negative notches turn it towards
// the user (down the rows, or right across the columns).
inline void turnWheel(QWidget* widget, int notches, Qt::Orientation orientation = Qt::Vertical) {
    const QPoint at = widget->rect().center();
    const QPoint notch = orientation == Qt::Vertical ? QPoint(0, 120) : QPoint(120, 0);
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), notches > 0 ? notch : -notch, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }
}

// Drags the scroll bar's slider by the pixels along the bar with the left
// button, as a hand on the mouse does: press on it, move, release.
inline void dragSlider(QScrollBar* bar, int pixels) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    const QPoint from =
        bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).center();
    const QPoint to = from + (bar->orientation() == Qt::Vertical ? QPoint(0, pixels) : QPoint(pixels, 0));
    const auto send = [bar](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, bar->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}
