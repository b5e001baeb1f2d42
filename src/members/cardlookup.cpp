/*
 * Two helpers walk every descendant of a dialog: one clears the default-button flags, the other
 * drops the window's connections and event filters.
 */
#include "members/cardlookup.h"

#include <QPushButton>

void turnOffAutoDefault(QWidget* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void disconnectControls(QObject* window) {
    for (QObject* child : window->findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, window, nullptr);
        child->removeEventFilter(window);
    }
}
