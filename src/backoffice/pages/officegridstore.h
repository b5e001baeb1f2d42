#pragma once
// The back office's grids: the tables, columns, totals and labels of the
// member grid and of the consumption, exchange and recharge statistics, and
// the sources of their rows on the front desk's connection.
#include "platform/ui/gridpage.h"

class FrontDesk;
class QDate;

const GridPageDescription& memberGridDescription();
// The member grid's column that shows the member table's field
// (MemberColumn::…).
int memberGridColumn(const QString& field);
// Reads desk's connection as it is at each read.
GridPageSource memberGridSource(FrontDesk& desk);

struct StatisticsDescription : GridPageDescription {
    QString dateField; // of the date-range query
    QString emptyResultTitle;
};

const StatisticsDescription& consumptionStatistics();
const StatisticsDescription& exchangeStatistics();
const StatisticsDescription& rechargeStatistics();

GridPageSource statisticsSource(const StatisticsDescription& page);
// The page's records of the days from start to end, both included.
RowFilter statisticsDayRange(const StatisticsDescription& page, const QDate& start, const QDate& end);
