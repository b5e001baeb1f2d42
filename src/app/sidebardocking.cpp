/*
 * Slides a frameless sidebar out of sight against the top, left or right screen edge, and back
 * again. A 400 ms watcher timer compares the sidebar's geometry with the pointer on every tick and
 * picks a dock mode. startSlide then runs a 10 ms slide timer that moves the sidebar 20 pixels per
 * tick in that mode's direction until it reaches its end position and stops itself. Odd modes hide
 * it (1 top, 3 left, 5 right) and even modes bring it back. The watcher resets the mode to 0 on
 * every tick, and both timers are children of this object.
 */
#include "app/sidebardocking.h"

#include "platform/ui/qtseams.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

// Gives 0 when there is no primary screen. Each tick reads the width fresh, so a change of
// resolution takes effect on the next tick.
int primaryScreenWidth() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

} // namespace

SidebarDocking::SidebarDocking(QWidget* sidebar) : QObject(sidebar), m_sidebar(sidebar) {
    // The watcher runs for the whole run, also during the login and in the tray.
    m_时钟1 = new QTimer(this);
    m_时钟1->setObjectName(QStringLiteral("时钟1"));
    m_时钟1->setInterval(400);
    connect(m_时钟1, &QTimer::timeout, this, [this] { watchEdgeDocking(primaryScreenWidth()); });
    m_时钟1->start();
    m_时钟2 = new QTimer(this);
    m_时钟2->setObjectName(QStringLiteral("时钟2"));
    // This timer is not started here. startSlide starts it with a 10 ms interval.
    connect(m_时钟2, &QTimer::timeout, this, [this] { slideDockedWindow(primaryScreenWidth()); });
}

void SidebarDocking::startSlide(int mode) {
    // The mode is set before the timer restarts, so the first slide tick already moves in the new
    // direction.
    m_dockMode = mode;
    m_时钟2->start(10);
}

// Only the slide stops. The watcher keeps running and can start a new slide on its next tick.
void SidebarDocking::stopSlide() {
    m_dockMode = 0;
    m_时钟2->stop();
}

void SidebarDocking::watchEdgeDocking(int sw) {
    const int l = m_sidebar->x(), t = m_sidebar->y(), w = m_sidebar->width(), h = m_sidebar->height();
    const QPoint mouse = pointer().position();
    const int mx = mouse.x(), my = mouse.y();
    // A slide that is running keeps its timer but idles until a rule below
    // sets a mode again.
    m_dockMode = 0;
    // The top edge takes precedence: within 4 pixels of the top, only the top rules run and the
    // left and right rules are skipped.
    if (t < 4) {
        // Hides while the sidebar is not yet up at its strip and the pointer has left it to either
        // side or below. For example, with h = 300 it hides while t >= -295; the end position is 4
        // - 300 = -296.
        if (t >= 5 - h && (mx > l + w || mx < l || my > t + h))
            startSlide(1);
        // Shows only when the pointer is in the top 4 pixels within the sidebar's span and the
        // sidebar is at or above the top edge.
        if (my <= 4 && mx > l && mx < l + w && t <= 0)
            startSlide(2);
        return;
    }
    if (l < 4) {
        // Hides when the pointer is past the sidebar's right side plus a 4-pixel margin, below it,
        // or above it while the sidebar is still fully on screen.
        if (mx > w + 4 || my > t + h || (my < t && l >= 0))
            startSlide(3);
        // Shows only when the sidebar is already partly off the left edge and the pointer is in
        // the leftmost 4 pixels beside it.
        if (mx < 4 && my < t + h && my > t && l < 0)
            startSlide(4);
        return;
    }
    // Applies when the sidebar's right border is within 4 pixels of the screen's right edge.
    if (l >= sw - w - 4) {
        if (mx < sw - w + 4 || my > t + h || (my < t && l < sw - 4))
            startSlide(5);
        if (mx > sw - w + 4 && my < t + h && my > t && l > sw - w)
            startSlide(6);
    }
}

void SidebarDocking::slideDockedWindow(int sw) {
    const int l = m_sidebar->x(), t = m_sidebar->y(), w = m_sidebar->width(), h = m_sidebar->height();
    const QPoint mouse = pointer().position();
    const int mx = mouse.x(), my = mouse.y();
    // Each slid-away position leaves a 4-pixel strip on the screen.
    switch (m_dockMode) {
    case 1:
        // A 20-pixel step can overshoot, so the last step snaps to exactly 4 - h and leaves a
        // 4-pixel strip.
        if (t > 5 - h) {
            m_sidebar->move(l, t - 20);
        } else {
            m_时钟2->stop();
            m_sidebar->move(l, 4 - h);
        }
        break;
    case 2:
        // Steps down until within 9 pixels of the top, then snaps to 0.
        if (t < -9) {
            m_sidebar->move(l, t + 20);
        } else {
            m_时钟2->stop();
            m_sidebar->move(l, 0);
        }
        break;
    case 3:
        if (l > 4 - w) {
            m_sidebar->move(l - 20, t);
        } else {
            m_时钟2->stop();
            m_sidebar->move(4 - w, t);
        }
        break;
    case 4:
        // The two show slides advance only while the pointer stays on the strip. If it leaves, the
        // slide pauses while the timer keeps ticking.
        if (mx < 4 && my > t) {
            // From 4 - w, steps of 20 can pass 0 before the l >= 4 test holds, so the final move
            // snaps back to 0.
            if (l >= 4) {
                m_时钟2->stop();
                m_sidebar->move(0, t);
            } else {
                m_sidebar->move(l + 20, t);
            }
        }
        break;
    case 5:
        if (l < sw - 4) {
            m_sidebar->move(l + 20, t);
        } else {
            m_时钟2->stop();
            // Snaps so that exactly 4 pixels stay visible at the right edge.
            m_sidebar->move(sw - 4, t);
        }
        break;
    case 6:
        if (mx > sw - 4 && my < t + h) {
            // Stops once the whole width fits on screen, snapping to sw - w.
            if (l > sw - w) {
                m_sidebar->move(l - 20, t);
            } else {
                m_时钟2->stop();
                m_sidebar->move(sw - w, t);
            }
        }
        break;
    default:
        break;
    }
}
