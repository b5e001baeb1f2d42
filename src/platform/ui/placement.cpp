#include "platform/ui/placement.h"

#include "platform/ui/qtseams.h"

#include <QWidget>

void placeBesideMainWindow(QWidget* window, QWidget* sourceList) {
    if (!window || !sourceList)
        return;
    QWidget* main = sourceList->window();
    QWidget* under = pointer().widgetUnder();
    // The list's rows are painted on its viewport.
    if (!under || (under != sourceList && !sourceList->isAncestorOf(under)))
        return;
    const int w = window->width();
    const int ml = main->x();
    const int top = pointer().position().y();
    if (ml < w)
        window->move(ml + main->width() + 5, top);
    else
        window->move(ml - w - 5, top);
}
