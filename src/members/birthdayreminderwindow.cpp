#include "members/birthdayreminderwindow.h"

#include "members/birthdayquerywindow.h"
#include "services/installation.h"
#include "ui_birthdayreminderwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kSlideSteps = 270;
constexpr int kSlideStepMs = 5; // the whole slide well under 2 s
} // namespace

BirthdayReminderWindow::BirthdayReminderWindow(FrontDesk& desk, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), ui(new Ui::BirthdayReminderWindow), m_desk(desk) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(0, 0);
    ui->标签1->setTextFormat(Qt::PlainText);
    QFont caption = ui->标签1->font();
    caption.setPixelSize(15);
    caption.setBold(true);
    ui->标签1->setFont(caption);
    ui->标签1->setStyleSheet(QStringLiteral("color: white; background: #c71585;"));
    ui->透明标签2->setTextFormat(Qt::PlainText);
    ui->透明标签2->setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(
        QStringLiteral("BirthdayReminderWindow { background: #fff0f5; border: 1px solid #c71585; }"));
    setAttribute(Qt::WA_StyledBackground);

    // The full screen, not the work area: the corner is measured from the
    // screen's edges.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        setGeometry(s.x() + s.width() - 320, s.y() + s.height() - 305, 300, 262);
    }

    m_slide = new QTimer(this);
    m_slide->setTimerType(Qt::PreciseTimer);
    m_slide->setInterval(kSlideStepMs);
    connect(m_slide, &QTimer::timeout, this, &BirthdayReminderWindow::slideStep);
    connect(ui->按钮查看会员生日, &QPushButton::clicked, this, &BirthdayReminderWindow::showBirthdayQuery);
    connect(ui->按钮关闭生日提醒窗口, &QPushButton::clicked, this, &BirthdayReminderWindow::slideOutReminder);
}

BirthdayReminderWindow::~BirthdayReminderWindow() {
    delete ui;
}

void BirthdayReminderWindow::showGreeting(const QString& text, const QString& moviePath) {
    ui->标签1->setText(text);
    show();
    ui->Flash播放器->loadMovie(moviePath);
}

void BirthdayReminderWindow::showBirthdayQuery() {
    if (isSliding())
        return;
    // The query outlives this window: it opens over this window's parent.
    showBirthdayQueryWindow(m_desk, parentWidget(), false);
    slideOutReminder();
}

bool BirthdayReminderWindow::isSliding() const {
    return m_steps > 0 || m_slide->isActive();
}

void BirthdayReminderWindow::slideOutReminder() {
    if (isSliding())
        return;
    ui->按钮查看会员生日->setEnabled(false);
    ui->按钮关闭生日提醒窗口->setEnabled(false);
    m_started.start();
    m_slide->start();
}

void BirthdayReminderWindow::slideStep() {
    // A busy machine delays the ticks: the steps follow the time gone by, so
    // the slide ends on time all the same.
    const int due = std::min(kSlideSteps, int(m_started.elapsed() / kSlideStepMs) + 1);
    const int steps = due - m_steps;
    m_steps = due;
    // The bottom edge stays; the window sinks behind it.
    const int sink = std::min(steps, height());
    if (sink > 0)
        setGeometry(x(), y() + sink, width(), height() - sink);
    if (m_steps < kSlideSteps)
        return;
    m_slide->stop();
    ui->Flash播放器->stop();
    close();
}
