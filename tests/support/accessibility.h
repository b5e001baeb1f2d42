#pragma once
// Qt's accessibility as assistive technology meets it, in a test run
// offscreen: made active (as a screen reader makes it) and every event it
// sends recorded.
#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>

class AccessibleEvents {
public:
    // One event as sent: what it tells of and the name of what it names,
    // read when it was sent.
    struct Event {
        QAccessible::Event type;
        QPointer<QObject> object;
        int child = -1;
        QString name;
        int change = -1; // a table model change's QAccessibleTableModelChangeEvent::ModelChangeType
    };

    AccessibleEvents();  // makes accessibility active and records from now on
    ~AccessibleEvents(); // inactive again, recording nothing

    const QList<Event>& events() const { return m_events; }
    // Those of one type about one object, in order.
    QList<Event> of(QAccessible::Event type, const QObject* object) const;
    void clear() { m_events.clear(); }

private:
    static void record(QAccessibleEvent* event);
    QList<Event> m_events;
    QAccessible::UpdateHandler m_previous = nullptr;
};
