#include "accessibility.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace {

AccessibleEvents* recording = nullptr;

// QAccessible::setActive only tells the observers; what isActive() answers is
// the platform's accessibility's, which the offscreen platform keeps off
// until it is switched on.
void setAccessibilityActive(bool active) {
    if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration())
        if (QPlatformAccessibility* accessibility = platform->accessibility())
            accessibility->setActive(active);
}

} // namespace

AccessibleEvents::AccessibleEvents() {
    recording = this;
    m_previous = QAccessible::installUpdateHandler(&AccessibleEvents::record);
    setAccessibilityActive(true);
}

AccessibleEvents::~AccessibleEvents() {
    setAccessibilityActive(false);
    QAccessible::installUpdateHandler(m_previous);
    recording = nullptr;
}

QList<AccessibleEvents::Event> AccessibleEvents::of(QAccessible::Event type, const QObject* object) const {
    QList<Event> found;
    for (const Event& e : m_events)
        if (e.type == type && e.object == object)
            found.append(e);
    return found;
}

void AccessibleEvents::record(QAccessibleEvent* event) {
    if (!recording)
        return;
    Event e{event->type(), event->object(), event->child(), {}, -1};
    if (event->type() == QAccessible::TableModelChanged)
        e.change = static_cast<QAccessibleTableModelChangeEvent*>(event)->modelChangeType();
    else if (event->child() >= 0) // of a cell: what a screen reader would say
        if (QAccessibleInterface* named = event->accessibleInterface())
            e.name = named->text(QAccessible::Name);
    recording->m_events.append(e);
}
