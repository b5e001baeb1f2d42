#pragma once
// Windows that exist once and are not modal: deleted when closed, and a
// further request brings the open one to the front.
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
