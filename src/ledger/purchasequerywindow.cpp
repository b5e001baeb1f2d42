/*
 * Lists purchase records by date range, and optionally by one supplier. It sets up its form and
 * hands purchaseQuery() with its widgets to setUpQuery: the grid block, the two range choices,
 * start and end dates, confirm and back buttons, supplier combo and info label.
 */
#include "ledger/purchasequerywindow.h"

#include "ui_purchasequerywindow.h"

PurchaseQueryWindow::PurchaseQueryWindow(QWidget* parent)
    : LedgerQueryWindow(parent), ui(new Ui::PurchaseQueryWindow) {
    setUpForm(ui);
    setUpQuery(purchaseQuery(), {{ui->高级表格进货查询,
                                  ui->按钮打印预览查询进货,
                                  ui->按钮导出进货数据,
                                  ui->透明标签共有进货记录,
                                  {ui->透明标签共有进货金额}},
                                 ui->选择框时间段查询总进货量,
                                 ui->选择框时间段查询单一进货商进货量,
                                 ui->日期框查询进货开始时间,
                                 ui->日期框查询进货结束时间,
                                 ui->按钮确定查询,
                                 ui->按钮查询返回,
                                 ui->组合框进货供货商,
                                 ui->透明标签记录进货供货商信息});
}

PurchaseQueryWindow::~PurchaseQueryWindow() = default;
