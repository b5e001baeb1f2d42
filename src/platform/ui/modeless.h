#pragma once
// Windows that are not modal, deleted when closed: one that exists once,
// which a further request brings to the front, and one that each request
// opens anew.
#include <QPointer>
#include <QWidget>

// Opens a W(args..., parent) unless one is open, then brings it to the front.
template <class W, class... Args> void showModeless(QPointer<W>& open, QWidget* parent, Args&... args) {
    if (!open) {
        open = new W(args..., parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

// Opens a new W(parent) at each request, beside any still open: it lives
// until its user closes it.
template <class W> void showNewModeless(QWidget* parent) {
    auto* window = new W(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}
