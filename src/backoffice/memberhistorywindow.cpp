/*
 * Builds the member history dialog from the member grid's current row. The constructor sets up a
 * three-column grid with eight detail rows and fills them with captioned fields taken from the
 * member grid. It then appends the consumption header, its keyed rows and a totals row, and for a
 * card that is not a count card the exchange part the same way. Both parts' rows come from one
 * shared HistoryRows, whose keys place each row in its part. Print and export act on the finished
 * grid.
 */
#include "backoffice/memberhistorywindow.h"

#include "backoffice/memberhistorystore.h"
#include "backoffice/pages/officegridstore.h"
#include "platform/numbertext.h"
#include "platform/ui/gridcontrol.h"
#include "platform/ui/gridprint.h"
#include "platform/ui/gridtexts.h"
#include "platform/ui/spreadsheetexport.h"
#include "services/cardtype.h"
#include "services/membertable.h"
#include "ui_memberhistorywindow.h"

namespace {

// Rows 0 to 7: the title row, then the captioned details.
constexpr int kDetailRows = 8;

} // namespace

MemberHistoryWindow::MemberHistoryWindow(const GridControl& memberGrid, QWidget* parent)
    : FixedDialog(parent), ui(new Ui::MemberHistoryWindow) {
    setUpForm(ui);
    showPlainText(this);
    GridControl* grid = ui->高级表格单个会员信息;
    grid->setColumnCount(3);
    // The records start below these rows; appendRow adds after the last one.
    grid->setRowCount(kDetailRows);
    connect(ui->按钮打印详情, &QPushButton::clicked, this, [this] {
        // The grid's own settings: no title is set for this one.
        showGridPrintPreview(ui->高级表格单个会员信息, this);
    });
    connect(ui->按钮导出单个会员数据, &QPushButton::clicked, this, [this] {
        exportGridToSpreadsheet(*ui->高级表格单个会员信息,
                                backOfficeExportUse(QStringLiteral("会员详细记录信息表")));
    });

    showMemberDetails(memberGrid);
    loadMemberHistoryRecords();
}

MemberHistoryWindow::~MemberHistoryWindow() = default;

void MemberHistoryWindow::showMemberDetails(const GridControl& memberGrid) {
    const int row = memberGrid.currentRow();
    // The member's field as the member grid shows it ("10.50", "无限期使用").
    const auto col = [&](const QString& field) {
        // With no current row every field is empty, so the card number is empty and no records are
        // read.
        return row < 0 ? QString() : memberGrid.cellText(row, memberGridColumn(field));
    };

    GridControl* grid = ui->高级表格单个会员信息;
    grid->setColumnWidth(0, 150);
    grid->setColumnWidth(1, 170);
    grid->setColumnWidth(2, 368);
    // Row 0 is the title across all three columns; row 1 has the card number over columns 1 and 2;
    // row 5 has the phone over columns 0 and 1 so the id number sits in column 2; rows 6 and 7
    // span the whole width.
    grid->merge({0, 0, 0, 2});
    grid->setTitleStyle({0, 0, 0, 2});
    grid->setCellText(0, 0, QStringLiteral("会员详细记录信息表"));
    grid->merge({1, 1, 1, 2});
    grid->merge({5, 0, 5, 1});
    grid->merge({6, 0, 6, 2});
    grid->merge({7, 0, 7, 2});

    namespace F = MemberColumn;
    struct Cell {
        int row;
        int column;
        const char16_t* caption;
        const QString& field; // shown in the member grid
    };
    const Cell cells[] = {
        {1, 0, u"卡类型：", F::cardType},   {1, 1, u"卡号：", F::cardNumber},
        {2, 0, u"姓名：", F::name},         {2, 1, u"性别：", F::gender},
        {2, 2, u"生日：", F::birthday},     {3, 0, u"开卡时间：", F::opened},
        {3, 1, u"到期时间：", F::expiry},   {3, 2, u"最后消费时间：", F::lastUse},
        {4, 0, u"积分：", F::points},       {4, 1, u"可用金额：", F::balance},
        {4, 2, u"可用次数：", F::count},    {5, 0, u"联系电话：", F::phone},
        {5, 2, u"证件号码：", F::idNumber}, {6, 0, u"联系地址：", F::address},
        {7, 0, u"备注：", F::remark},
    };
    for (const Cell& c : cells)
        grid->setCellText(c.row, c.column, QString::fromUtf16(c.caption) + col(c.field));

    m_cardNumber = col(F::cardNumber);
    ui->透明标签记录卡号->setText(m_cardNumber);
    // The card type text decides the column heading, the unit, and whether the exchange part is
    // shown at all.
    m_countCard = cardKindOf(col(F::cardType)).holdsUses;
}

MemberHistoryWindow::PartTotals MemberHistoryWindow::appendRecords(const std::shared_ptr<HistoryRows>& rows,
                                                                   bool exchange, const QString& unit) {
    GridControl* grid = ui->高级表格单个会员信息;
    const HistoryPart part = exchange ? HistoryPart::Exchanges : HistoryPart::Consumptions;
    // Without a card number (the totals row was activated) there are no records.
    HistoryRecords records = readHistoryRecords(part, m_cardNumber, m_countCard);
    // No records: no rows, no totals row and a count of 0, so the caller leaves its labels as the
    // form has them.
    if (records.rowids.empty())
        return {};
    const PartTotals totals{int(records.rowids.size()), numberText(records.total) + unit};
    const int first = grid->rowCount();
    // Column 1 holds numbers in both parts' rows, so it is set to money for each part.
    grid->setColumnKind(1, ColumnKind::Money);
    // The keyed rows go in at the current end; rows->add gives the keys that tell readRows which
    // part and rowid each row is.
    grid->insertKeyedRows(first, rows->add(part, std::move(records.rowids)), rows);
    const int totalsRow = grid->appendRow();
    grid->setCellText(totalsRow, 0, exchange ? QStringLiteral("兑换合计：") : QStringLiteral("消费合计："));
    grid->setCellText(totalsRow, 1, totals.total);
    return totals;
}

void MemberHistoryWindow::loadMemberHistoryRecords() {
    GridControl* grid = ui->高级表格单个会员信息;
    // Held for the whole function, the early return for a count card included.
    GridUpdate update(grid);
    // texts needs three entries, one for each column.
    const auto appendHeader = [grid](const QStringList& texts) {
        const int row = grid->appendRow();
        grid->setHeaderStyle({row, 0, row, 2});
        for (int c = 0; c < 3; ++c)
            grid->setCellText(row, c, texts[c]);
    };

    appendHeader({QStringLiteral("消费时间"),
                  m_countCard ? QStringLiteral("消费次数") : QStringLiteral("消费金额"),
                  QStringLiteral("消费商品")});
    // One source for both parts' rows, which the grid's keyed rows share.
    const auto rows = std::make_shared<HistoryRows>(m_countCard);
    const PartTotals consumed =
        appendRecords(rows, false, m_countCard ? QStringLiteral("次") : QStringLiteral("元"));
    // The labels are set only when the part has records; otherwise they keep the form's text.
    if (consumed.count > 0) {
        ui->透明标签记录消费量->setText(QStringLiteral("当前共有消费记录：") +
                                        QString::number(consumed.count) + QStringLiteral("条"));
        ui->透明标签记录消费金额->setText(
            (m_countCard ? QStringLiteral("当前共计消费次数：") : QStringLiteral("当前共计消费金额：")) +
            consumed.total);
    }
    if (m_countCard) {
        // A count card takes no part in gift exchange.
        ui->透明标签记录兑换量->hide();
        ui->透明标签记录兑换积分->hide();
        return;
    }
    // Exchanges outlive undone consumptions: their part follows either way.
    appendHeader({QStringLiteral("兑换时间"), QStringLiteral("兑换积分"), QStringLiteral("兑换礼品")});
    const PartTotals exchanged = appendRecords(rows, true, QStringLiteral("分"));
    if (exchanged.count > 0) {
        ui->透明标签记录兑换量->setText(QStringLiteral("当前共有兑换记录：") +
                                        QString::number(exchanged.count) + QStringLiteral("条"));
        ui->透明标签记录兑换积分->setText(QStringLiteral("当前共计兑换积分：") + exchanged.total);
    }
}

void openMemberHistoryWindow(const GridControl& memberGrid, QWidget* parent) {
    // Row 0 is the header and -1 is no row; neither opens anything.
    if (memberGrid.currentRow() < 1)
        return;
    MemberHistoryWindow window(memberGrid, parent);
    // Modal; the window is destroyed when exec returns.
    window.exec();
}
