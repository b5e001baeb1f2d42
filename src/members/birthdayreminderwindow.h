#pragma once
// The start-up notice in the screen's bottom right corner that some member's
// birthday falls on the reminder day; it slides down out of sight when done.
#include "platform/formaccess.h"

#include <QElapsedTimer>
#include <QWidget>

class FrontDesk;
class QTimer;

namespace Ui {
class BirthdayReminderWindow;
}

class BirthdayReminderWindow : public QWidget {
    Q_OBJECT
public:
    // parent is the window the birthday query opens over, at desk.
    explicit BirthdayReminderWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~BirthdayReminderWindow() override;

    // Shows the window with text as its caption and plays the movie at
    // moviePath (loaded once the window shows).
    void showGreeting(const QString& text, const QString& moviePath);
    // "查看": the birthday query, then the slide.
    void showBirthdayQuery();
    // Slides the window down behind the bottom edge, then destroys it.
    void slideOutReminder();
    bool isSliding() const;

private:
    template <class> friend struct FormAccess;
    Ui::BirthdayReminderWindow* ui;

    void slideStep();
    FrontDesk& m_desk;
    QTimer* m_slide = nullptr;
    QElapsedTimer m_started;
    int m_steps = 0;
};
