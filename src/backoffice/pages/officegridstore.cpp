/*
 * Static descriptions of the member grid and the three statistics pages, each built once on first
 * call. Sources pair a description with a row reader from tablePageRows. The member grid reads the
 * desk's connection, and the statistics pages read deskConnection. memberGridColumn maps a member
 * field to its grid column.
 */
#include "backoffice/pages/officegridstore.h"

#include "platform/ui/tablerows.h"
#include "services/frontdesk.h"
#include "services/membertable.h"
#include "services/membertotals.h"
#include "services/recordtables.h"

const GridPageDescription& memberGridDescription() {
    using Col = GridPageColumn;
    // Summed columns 6, 7 and 8 are grid columns with the number column at 0: 积分, 可用次数 and 可用金额.
    // The labels come in the order points, money, count. The two date columns with a last text
    // show it in place of the zero day.
    static const GridPageDescription page{
        MemberTable::name,
        50,
        {
            {QStringLiteral("卡类型"), MemberColumn::cardType, 60, Col::Text},
            {QStringLiteral("卡号"), MemberColumn::cardNumber, 100, Col::Text},
            {QStringLiteral("姓名"), MemberColumn::name, 80, Col::Text},
            {QStringLiteral("性别"), MemberColumn::gender, 50, Col::Text},
            {QStringLiteral("生日"), MemberColumn::birthday, 60, Col::Text},
            {QStringLiteral("积分"), MemberColumn::points, 80, Col::Number, ColumnKind::Numeric},
            {QStringLiteral("可用次数"), MemberColumn::count, 80, Col::Number, ColumnKind::Numeric},
            {QStringLiteral("可用金额"), MemberColumn::balance, 80, Col::Number, ColumnKind::Money},
            {QStringLiteral("开卡时间"), MemberColumn::opened, 120, Col::Day},
            {QStringLiteral("到期时间"), MemberColumn::expiry, 120, Col::Day, ColumnKind::Text,
             QStringLiteral("无限期使用")},
            {QStringLiteral("最后一次使用时间"), MemberColumn::lastUse, 150, Col::Day, ColumnKind::Text,
             QStringLiteral("此卡尚未消费")},
            {QStringLiteral("联系电话"), MemberColumn::phone, 100, Col::Text},
            {QStringLiteral("联系地址"), MemberColumn::address, 200, Col::Text},
            {QStringLiteral("证件号码"), MemberColumn::idNumber, 150, Col::Text},
            {QStringLiteral("备注"), MemberColumn::remark, 100, Col::Text},
        },
        {6, 7, 8},
        QStringLiteral("合计："),
        QStringLiteral("当前共有会员："),
        QStringLiteral("名"),
        {{6, QStringLiteral("共计可用积分："), QStringLiteral("分")},
         {8, QStringLiteral("共计可用金额：￥"), QStringLiteral("元")},
         {7, QStringLiteral("共计可用次数："), QStringLiteral("次")}},
        QStringLiteral("统计会员详细信息"),
        {},
        {},
        {MemberTotalsTable::name, MemberTotalsTable::leftOut, MemberTotalsTable::size},
    };
    // The same static object is shared by memberGridColumn and memberGridSource.
    return page;
}

// Returns the description index plus 1, for example 2 for MemberColumn::cardNumber, or -1 when no
// column shows field.
int memberGridColumn(const QString& field) {
    const std::vector<GridPageColumn>& columns = memberGridDescription().columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].field == field)
            return int(i) + 1;
    }
    return -1;
}

GridPageSource memberGridSource(FrontDesk& desk) {
    // desk is captured by reference, so it must outlive the source. Its connection is read at each
    // call.
    return {&memberGridDescription(),
            tablePageRows(memberGridDescription(), [&desk] { return desk.connection(); })};
}

namespace {

using Col = GridPageColumn;

// The number column width of all three statistics pages; the member grid uses 50.
const int runningNumberWidth = 80;

} // namespace

const StatisticsDescription& consumptionStatistics() {
    // Only the first call's records feed the static page.
    const RecordTable& records = recordTable(RecordTable::Consumption);
    // Grid columns: card 1, name 2, time 3, amount 4, count 5, goods 6, so amount and count are
    // summed. Several fields share their header text.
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
    // Points are grid column 4, after card, name and time.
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
    // Card type comes first here, so amount and count are grid columns 5 and 6.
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

GridPageSource statisticsSource(const StatisticsDescription& page) {
    return {&page, tablePageRows(page, deskConnection)};
}

RowFilter statisticsDayRange(const StatisticsDescription& page, const QDate& start, const QDate& end) {
    return dayRangeFilter(page.dateField, start, end);
}
