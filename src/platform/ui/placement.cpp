/*
 * Places a small window beside the top-level window holding a list, at the pointer's height,
 * reading the pointer through the replaceable pointer() seam.
 */
#include "platform/ui/placement.h"

#include "platform/ui/qtseams.h"

#include <QWidget>

void placeBesideListWindow(QWidget* window, QWidget* sourceList, int gap) {
    if (!window || !sourceList)
        return;
    QWidget* owner = sourceList->window();
    QWidget* under = pointer().widgetUnder();
    // The list's rows are painted on its viewport.
    if (!under || (under != sourceList && !sourceList->isAncestorOf(under)))
        return;
    const int w = window->width();
    const int left = owner->x();
    const int top = pointer().position().y();
    // With the owner at x 100 and a window 300 wide, 100 < 300, so it goes right of the owner;
    // with the owner at x 400 it goes to 400 - 300 - gap.
    if (left < w)
        window->move(left + owner->width() + gap, top);
    else
        window->move(left - w - gap, top);
}

void placeBesideMainWindow(QWidget* window, QWidget* sourceList) {
    placeBesideListWindow(window, sourceList, 5);
}
