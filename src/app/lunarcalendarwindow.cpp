/*
 * Shows one solar month at a time in a 6-by-7 grid. Each cell holds the day number and its lunar
 * line from solarToLunar, with the lunar first day in its own text colour and today bold on a
 * marked background. m_month keeps the first day of the shown month, and the previous and next
 * buttons step from it with addMonths and redraw through showMonth. openLunarCalendarTable keeps a
 * single modeless window in g_open.
 */
#include "app/lunarcalendarwindow.h"

#include "platform/lunar.h"
#include "platform/seams.h"
#include "platform/ui/modeless.h"
#include "ui_lunarcalendarwindow.h"

#include <QHeaderView>
#include <QPointer>

namespace {
constexpr int kWeeks = 6;
const QColor kTodayBackground(255, 226, 160);
const QColor kFirstDayText(200, 0, 0);

// A guarded pointer that clears itself when the window is destroyed, so a later open builds a new
// one.
QPointer<LunarCalendarWindow> g_open;

// The lunar line of a day: the month's name on its first day, else the day's.
QString lunarLine(const QDate& day) {
    const LunarDate lunar = solarToLunar(day);
    // Leap months get the 闰 prefix, and only on this first-day line.
    if (lunar.day == 1)
        return (lunar.leapMonth ? QStringLiteral("闰") : QString()) + lunarMonthName(lunar.month);
    return lunarDayName(lunar.day);
}
} // namespace

LunarCalendarWindow::LunarCalendarWindow(int argument, const QString& programDir, QWidget* parent)
    : QWidget(parent, Qt::Window), ui(new Ui::LunarCalendarWindow), m_argument(argument),
      m_programDir(programDir) {
    ui->setupUi(this);
    setFixedSize(size());
    ui->标签年月->setTextFormat(Qt::PlainText);
    QFont caption = ui->标签年月->font();
    caption.setPixelSize(16);
    caption.setBold(true);
    ui->标签年月->setFont(caption);

    QTableWidget* table = ui->表格农历月;
    table->setColumnCount(7);
    table->setRowCount(kWeeks);
    table->setHorizontalHeaderLabels({QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"),
                                      QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五"),
                                      QStringLiteral("六")});
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    connect(ui->按钮上个月, &QPushButton::clicked, this, &LunarCalendarWindow::showPreviousMonth);
    connect(ui->按钮下个月, &QPushButton::clicked, this, &LunarCalendarWindow::showNextMonth);
    const QDate today = appClock().today();
    showMonth(today.year(), today.month());
}

LunarCalendarWindow::~LunarCalendarWindow() {
    delete ui;
}

void LunarCalendarWindow::showMonth(int year, int month) {
    const QDate first(year, month, 1);
    // An invalid year or month leaves the shown month and the grid unchanged.
    if (!first.isValid())
        return;
    m_month = first;
    ui->标签年月->setText(QStringLiteral("%1年%2月").arg(year).arg(month));
    QTableWidget* table = ui->表格农历月;
    // clearContents deletes the previous month's items but keeps the seven headers and the six
    // rows.
    table->clearContents();
    const QDate today = appClock().today();
    // dayOfWeek runs from Monday 1 to Sunday 7, so % 7 gives the Sunday-first column; a month
    // starting on a Wednesday (3) leaves three empty leading cells.
    const int lead = first.dayOfWeek() % 7; // Sunday heads the week
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate day(year, month, d);
        // Cells fill row by row. Six weeks are enough because the last index is at most 6 + 31 - 1
        // = 36, which falls in row 5.
        const int cell = lead + d - 1;
        auto* item = new QTableWidgetItem(QString::number(d) + QLatin1Char('\n') + lunarLine(day));
        item->setTextAlignment(Qt::AlignCenter);
        if (solarToLunar(day).day == 1)
            item->setForeground(kFirstDayText);
        if (day == today) {
            item->setBackground(kTodayBackground);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        table->setItem(cell / 7, cell % 7, item);
    }
}

void LunarCalendarWindow::showPreviousMonth() {
    const QDate previous = m_month.addMonths(-1);
    showMonth(previous.year(), previous.month());
}

void LunarCalendarWindow::showNextMonth() {
    const QDate next = m_month.addMonths(1);
    showMonth(next.year(), next.month());
}

LunarCalendarWindow* openLunarCalendarTable(int argument, const QString& programDir, QWidget* parent) {
    showModeless(g_open, parent, argument, programDir);
    return g_open;
}
