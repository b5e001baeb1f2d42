/*
 * Member page over GridPage, reading rows through memberGridSource. The constructor leaves the
 * search mode unchosen, so each search needs a choice first. A load connects the database, then
 * fills the grid with totals. A search checks the mode and text, probes with anyRecord, and only
 * then refills the grid.
 */
#include "backoffice/pages/membergridpage.h"

#include "backoffice/pages/officegridstore.h"
#include "backoffice/pages/pagefilterstore.h"

#include "platform/seams.h"
#include "services/frontdesk.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

MemberGridPage::MemberGridPage(MemberGridControls controls, FrontDesk& desk, QWidget* window)
    : GridPage(memberGridSource(desk), controls, window), m_controls(std::move(controls)), m_desk(desk) {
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
    fillWithTotals();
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
    const FindResult any = anyRecord(filter);
    // A failed probe ends the search with the grid unchanged.
    if (any.failed())
        return;
    if (!any) {
        showMessage(QStringLiteral("没能查到相关的数据！请核对后重新查询！"), QStringLiteral("会员查询"));
        return;
    }
    // Search fills rows only: no totals row is appended, and the labels keep their last values.
    GridUpdate update(grid());
    fillRows(filter);
}
