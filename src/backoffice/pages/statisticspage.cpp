#include "backoffice/pages/statisticspage.h"

#include "backoffice/pages/pagefilterstore.h"

#include "platform/memoryreturn.h"
#include "platform/seams.h"
#include "services/recordtables.h"

#include <QDateEdit>
#include <QPushButton>

namespace {

using Col = GridPageColumn;

const int runningNumberWidth = 80;

} // namespace

const StatisticsDescription& consumptionStatistics() {
    const RecordTable& records = recordTable(RecordTable::Consumption);
    static const StatisticsDescription page{
        {
            records.tableName(),
            runningNumberWidth,
            {
                {QStringLiteral("消费卡号"), records.card(), 150, Col::Text, ColumnKind::Text},
                {QStringLiteral("消费姓名"), records.name(), 100, Col::Text, ColumnKind::Text},
                {QStringLiteral("消费时间"), records.time(), 100, Col::Day, ColumnKind::Text},
                {QStringLiteral("消费金额"), QStringLiteral("消费金额"), 100, Col::Number, ColumnKind::Money},
                {QStringLiteral("消费次数"), QStringLiteral("消费次数"), 100, Col::Number,
                 ColumnKind::Numeric},
                {QStringLiteral("消费商品"), QStringLiteral("消费商品"), 250, Col::Text, ColumnKind::Text},
            },
            {4, 5},
            QStringLiteral("统计："),
            QStringLiteral("共有消费记录："),
            QStringLiteral("条"),
            {{4, QStringLiteral("共计消费金额："), QStringLiteral("元")},
             {5, QStringLiteral("共计消费次数："), QStringLiteral("次")}},
            QStringLiteral("统计会员消费信息"),
        },
        records.time(),
        QStringLiteral("消费查询"),
    };
    return page;
}

const StatisticsDescription& exchangeStatistics() {
    const RecordTable& records = recordTable(RecordTable::Exchange);
    static const StatisticsDescription page{
        {
            records.tableName(),
            runningNumberWidth,
            {
                {QStringLiteral("兑换卡号"), records.card(), 150, Col::Text, ColumnKind::Text},
                {QStringLiteral("兑换姓名"), records.name(), 100, Col::Text, ColumnKind::Text},
                {QStringLiteral("兑换时间"), records.time(), 100, Col::Day, ColumnKind::Text},
                {QStringLiteral("兑换积分"), QStringLiteral("兑换积分"), 100, Col::Number,
                 ColumnKind::Numeric},
                {QStringLiteral("兑换礼品"), QStringLiteral("兑换礼品"), 250, Col::Text, ColumnKind::Text},
            },
            {4},
            QStringLiteral("统计："),
            QStringLiteral("共有兑换记录："),
            QStringLiteral("条"),
            {{4, QStringLiteral("共计兑换积分："), QStringLiteral("分")}},
            QStringLiteral("统计会员兑换信息"),
        },
        records.time(),
        QStringLiteral("兑换查询"),
    };
    return page;
}

const StatisticsDescription& rechargeStatistics() {
    const RecordTable& records = recordTable(RecordTable::Recharge);
    static const StatisticsDescription page{
        {
            records.tableName(),
            runningNumberWidth,
            {
                {QStringLiteral("充值卡类型"), QStringLiteral("充值卡类型"), 150, Col::Text,
                 ColumnKind::Text},
                {QStringLiteral("充值卡号"), records.card(), 100, Col::Text, ColumnKind::Text},
                {QStringLiteral("充值姓名"), records.name(), 100, Col::Text, ColumnKind::Text},
                {QStringLiteral("充值时间"), records.time(), 100, Col::Day, ColumnKind::Text},
                {QStringLiteral("充值金额"), QStringLiteral("充值金额"), 100, Col::Number, ColumnKind::Money},
                {QStringLiteral("充值次数"), QStringLiteral("充值次数"), 100, Col::Number,
                 ColumnKind::Numeric},
            },
            {5, 6},
            QStringLiteral("统计："),
            QStringLiteral("共有充值记录："),
            QStringLiteral("条"),
            {{5, QStringLiteral("共计充值金额："), QStringLiteral("元")},
             {6, QStringLiteral("共计充值次数："), QStringLiteral("次")}},
            QStringLiteral("统计会员充值信息"),
        },
        records.time(),
        QStringLiteral("充值查询"),
    };
    return page;
}

StatisticsPage::StatisticsPage(const StatisticsDescription& description, StatisticsControls controls,
                               DatabaseSource database, QWidget* window)
    : GridPage(description, controls, std::move(database), window), m_description(description),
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
    fillWithTotals(QString(), {});
}

void StatisticsPage::queryStatisticsPage() {
    const QDate start = m_controls.start->date();
    const QDate end = m_controls.end->date();
    if (start > end) {
        showMessage(QStringLiteral("查询的结束时间不能小于开始查询时间！"), QStringLiteral("查询记录"));
        return;
    }
    const RowFilter filter = dayRangeFilter(m_description.dateField, start, end);
    const FindResult any = anyRecord(filter.where, filter.params);
    if (any.failed())
        return;
    if (!any) {
        showMessage(QStringLiteral("没有查询到相关数据！请核对后重新查询"), m_description.emptyResultTitle);
        return;
    }
    fillWithTotals(filter.where, filter.params);
}

void StatisticsPage::setDatesTo(const QDate& day) {
    m_controls.start->setDate(day);
    m_controls.end->setDate(day);
}
