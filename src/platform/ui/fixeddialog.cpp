/*
 * Holds the destructor order for FixedDialog and helpers that act on every descendant findChildren
 * returns.
 */
#include "platform/ui/fixeddialog.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>

FixedDialog::~FixedDialog() {
    // Before the form is deleted, so focus moves caused by the teardown reach no handler of this
    // window.
    disconnectControls(this);
    if (m_deleteForm)
        m_deleteForm();
}

void disconnectControls(QObject* window) {
    for (QObject* child : window->findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, window, nullptr);
        child->removeEventFilter(window);
    }
}

void turnOffAutoDefault(QWidget* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        // Only clearing both flags leaves no button that Enter would press.
        button->setDefault(false);
    }
}

void showPlainText(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
}

void setGreyed(QWidget* widget, bool greyed) {
    widget->setEnabled(!greyed);
    if (greyed) {
        QPalette grey = widget->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            grey.setColor(group, QPalette::Base, QColor(236, 236, 236));
        widget->setPalette(grey);
    } else {
        // An empty QPalette drops the grey and returns to the inherited colours.
        widget->setPalette(QPalette());
    }
}
