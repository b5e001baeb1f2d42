#pragma once
// Edge docking of the frameless sidebar: near the top, left or right edge it
// slides away to a 4-pixel strip and comes back when the mouse touches it.
#include <QObject>

class QTimer;
class QWidget;

class SidebarDocking : public QObject {
    Q_OBJECT
public:
    // Starts the watcher; the sidebar owns the docking.
    explicit SidebarDocking(QWidget* sidebar);

    // The watcher (时钟1) and the slide (时钟2) ticks, on a screen
    // screenWidth pixels wide.
    void watchEdgeDocking(int screenWidth);
    void slideDockedWindow(int screenWidth);
    int dockMode() const { return m_dockMode; }
    // Ends a slide in progress, as when the sidebar is put somewhere else.
    void stopSlide();

private:
    void startSlide(int mode);

    QWidget* m_sidebar;
    int m_dockMode = 0;
    QTimer* m_时钟1 = nullptr;
    QTimer* m_时钟2 = nullptr;
};
