#pragma once
// The back office's modeless windows: one at a time, deleted when closed.
#include <QPointer>
#include <QWidget>

// Opens a W as a child of parent unless one is open, then brings it to the front.
template <class W> void showModeless(QPointer<W>& open, QWidget* parent) {
    if (!open) {
        open = new W(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}
