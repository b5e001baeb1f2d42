#include "backoffice/pages/statisticspage.h"

#include "backoffice/pages/officegridstore.h"

#include "platform/memoryreturn.h"
#include "platform/seams.h"

#include <QDateEdit>
#include <QPushButton>

StatisticsPage::StatisticsPage(const StatisticsDescription& description, StatisticsControls controls,
                               QWidget* window)
    : GridPage(statisticsSource(description), controls, window), m_description(description),
      m_controls(std::move(controls)) {
    connect(m_controls.query, &QPushButton::clicked, this, &StatisticsPage::queryStatisticsPage);
    connect(m_controls.back, &QPushButton::clicked, this, &StatisticsPage::loadStatisticsPage);
}

// The page goes with its window, after the window's widgets (made before
// it): a long table's keys have gone with the grid, and the memory goes
// back to the system.
StatisticsPage::~StatisticsPage() {
    giveFreedMemoryBack();
}

void StatisticsPage::loadStatisticsPage() {
    fillWithTotals();
}

void StatisticsPage::queryStatisticsPage() {
    const QDate start = m_controls.start->date();
    const QDate end = m_controls.end->date();
    if (start > end) {
        showMessage(QStringLiteral("查询的结束时间不能小于开始查询时间！"), QStringLiteral("查询记录"));
        return;
    }
    const RowFilter filter = statisticsDayRange(m_description, start, end);
    const FindResult any = anyRecord(filter);
    if (any.failed())
        return;
    if (!any) {
        showMessage(QStringLiteral("没有查询到相关数据！请核对后重新查询"), m_description.emptyResultTitle);
        return;
    }
    fillWithTotals(filter);
}

void StatisticsPage::setDatesTo(const QDate& day) {
    m_controls.start->setDate(day);
    m_controls.end->setDate(day);
}
