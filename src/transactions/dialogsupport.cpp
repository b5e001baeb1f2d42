#include "transactions/dialogsupport.h"

#include <QFocusEvent>
#include <QPalette>
#include <QWidget>

void warnBox(const QString& text, const QString& title) {
    showMessage(text, title, MsgIcon::Warning);
}

void refuseBox(const QString& text, const QString& title) {
    showMessage(text, title, MsgIcon::Warning, MsgButton::Ok | MsgButton::Cancel);
}

bool askBox(const QString& text, const QString& title, MsgIcon icon) {
    return showMessage(text, title, icon, MsgButton::Ok | MsgButton::Cancel) == MsgButton::Ok;
}

void showDatabaseFailure() {
    showMessage(QStringLiteral("数据库连接失败"), QString(), MsgIcon::None, int(MsgButton::Ok),
                MsgButton::None, false);
}

void setGreyed(QWidget* widget, bool greyed) {
    widget->setEnabled(!greyed);
    if (greyed) {
        QPalette grey = widget->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            grey.setColor(group, QPalette::Base, QColor(236, 236, 236));
        widget->setPalette(grey);
    } else {
        widget->setPalette(QPalette());
    }
}

bool leftByTheOperator(const QFocusEvent* event) {
    return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}
