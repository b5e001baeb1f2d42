// Page "数据库清空": empties chosen tables, one statement each, and tells
// each outcome in the status box. There is no undo.
#include "backoffice/settings/clearingpage.h"
#include "backoffice/settings/settingsboxes.h"
#include "backoffice/settings/settingsdbstore.h"
#include "services/ledgertables.h"
#include "services/lostcardtable.h"
#include "services/membertable.h"
#include "services/operationlogtable.h"
#include "services/recordtables.h"
#include "ui_clearingpage.h"

#include <QPalette>

namespace {

// One entry per tick box: the table to empty and the status texts for each outcome.
struct ClearableTable {
    QStringView table;
    const char16_t* cleared;
    const char16_t* failed;
};

// In the order they are emptied, as the tick boxes stand on the page.
const ClearableTable clearableTables[] = {
    {MemberTable::name, u"会员信息已清空！", u"会员信息删除失败！"},
    {recordTable(RecordTable::Consumption).table, u"消费记录已清空！", u"消费记录删除失败！"},
    {recordTable(RecordTable::Exchange).table, u"会员兑换记录已清空！", u"会员兑换记录删除失败！"},
    {LostCardTable::name, u"会员挂失记录已清空！", u"会员挂失记录删除失败！"},
    {recordTable(RecordTable::Recharge).table, u"会员充值记录已清空！", u"会员充值记录删除失败！"},
    {u"shangpinjilu", u"会员商品记录已清空！", u"会员商品记录删除失败！"},
    {u"lipinjilu", u"会员礼品记录已清空！", u"会员礼品记录删除失败！"},
    {OperationLogTable::name, u"会员操作记录已清空", u"会员操作记录删除失败！"},
    {SupplierTable::name, u"供货商信息已清空！", u"供货商信息删除失败！"},
    {PurchaseTable::name, u"进货记录已清空！", u"进货记录删除失败！"},
    {ReturnTable::name, u"退货记录已清空！", u"退货记录删除失败！"},
};

} // namespace

ClearingSettingsPage::ClearingSettingsPage(QWidget* parent)
    : QWidget(parent), ui(new Ui::ClearingSettingsPage) {
    ui->setupUi(this);
    // Clicks only: ticking a box from code must not run the selection again.
    connect(ui->选择框全选, &QCheckBox::clicked, this, &ClearingSettingsPage::selectAllTables);
    connect(ui->选择框全不选, &QCheckBox::clicked, this, &ClearingSettingsPage::selectNoTables);
    connect(ui->按钮清除信息, &QPushButton::clicked, this, &ClearingSettingsPage::clearStatusLines);
    connect(ui->按钮确定清除, &QPushButton::clicked, this, &ClearingSettingsPage::clearSelectedTables);
}

ClearingSettingsPage::~ClearingSettingsPage() {
    delete ui;
}

// Order must match clearableTables, 11 each; clearSelectedTables pairs them by index.
QList<QCheckBox*> ClearingSettingsPage::tableBoxes() const {
    return {ui->选择框会员信息,   ui->选择框消费记录, ui->选择框兑换记录, ui->选择框挂失记录,
            ui->选择框充值记录,   ui->选择框商品记录, ui->选择框礼品记录, ui->选择框操作记录,
            ui->选择框供货商信息, ui->选择框进货记录, ui->选择框退货记录};
}

void ClearingSettingsPage::selectAllTables() {
    // The boxes follow this tick both ways. Ticking it also unticks 全不选.
    const bool all = ui->选择框全选->isChecked();
    if (all)
        ui->选择框全不选->setChecked(false);
    for (QCheckBox* box : tableBoxes())
        box->setChecked(all);
}

void ClearingSettingsPage::selectNoTables() {
    // Unticking 全不选 leaves every box as it is.
    if (!ui->选择框全不选->isChecked())
        return;
    ui->选择框全选->setChecked(false);
    for (QCheckBox* box : tableBoxes())
        box->setChecked(false);
}

void ClearingSettingsPage::clearStatusLines() {
    ui->编辑框删除状态->clear();
}

void ClearingSettingsPage::clearSelectedTables() {
    // One confirmation covers every chosen table.
    if (!settingsQuestion(QStringLiteral("您确定清除所选项目数据吗？"), MsgIcon::Warning))
        return;
    const QList<QCheckBox*> boxes = tableBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        if (!boxes[i]->isChecked())
            continue;
        const ClearableTable& t = clearableTables[i];
        // Each table is emptied on its own; a failure does not stop the later ones.
        const bool ok = emptyTable(t.table);
        // One colour for the whole box: the last outcome's.
        QPalette palette = ui->编辑框删除状态->palette();
        const QColor colour = ok ? QColor(255, 0, 0) : QColor(128, 128, 255);
        // All three groups, so the colour holds whether the box is focused, unfocused or disabled.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, colour);
        ui->编辑框删除状态->setPalette(palette);
        // Moving to the end first keeps each new line after the last, even if the cursor was moved
        // elsewhere.
        ui->编辑框删除状态->moveCursor(QTextCursor::End);
        ui->编辑框删除状态->insertPlainText(QString::fromUtf16(ok ? t.cleared : t.failed) + u'\n');
    }
}
