#include "backoffice/pages/membergridpage.h"

#include "backoffice/pages/pagefilterstore.h"

#include "platform/seams.h"
#include "services/frontdesk.h"
#include "services/membertable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

const GridPageDescription& memberGridDescription() {
    using Col = GridPageColumn;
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
    };
    return page;
}

MemberGridPage::MemberGridPage(MemberGridControls controls, FrontDesk& desk, QWidget* window)
    : GridPage(
          memberGridDescription(), controls, [&desk] { return desk.connection(); }, window),
      m_controls(std::move(controls)), m_desk(desk) {
    m_controls.searchMode->setCurrentIndex(-1);
    connect(m_controls.search, &QPushButton::clicked, this, &MemberGridPage::searchMemberGrid);
    connect(m_controls.reload, &QPushButton::clicked, this, &MemberGridPage::loadMemberGrid);
}

void MemberGridPage::loadMemberGrid() {
    // Connected again at every load; joining the open connection costs nothing.
    if (!m_desk.connectDatabase()) {
        // Nothing to count: a header row only, the labels as they were.
        grid()->setRowCount(1);
        grid()->clear();
        layoutGrid();
        return;
    }
    fillWithTotals(QString(), {});
}

void MemberGridPage::searchMemberGrid() {
    const int mode = m_controls.searchMode->currentIndex();
    if (mode < 0) {
        showMessage(QStringLiteral("请选择查询方式"), QStringLiteral("数据查询"));
        return;
    }
    const QString typed = m_controls.searchText->text();
    if (typed.isEmpty()) {
        showMessage(QStringLiteral("请输入查找内容"), QStringLiteral("数据查询"));
        return;
    }
    const RowFilter filter = memberSearchFilter(mode, typed);
    const FindResult any = anyRecord(filter.where, filter.params);
    if (any.failed())
        return;
    if (!any) {
        showMessage(QStringLiteral("没能查到相关的数据！请核对后重新查询！"), QStringLiteral("会员查询"));
        return;
    }
    GridUpdate update(grid());
    fillRows(filter.where, filter.params);
}
