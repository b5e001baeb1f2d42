/*
 * The return counterpart of the purchase query window. It passes returnQuery() and the same kinds
 * of widgets, in the same order, to setUpQuery, which does all the querying.
 */
#include "ledger/returnquerywindow.h"

#include "ui_returnquerywindow.h"

ReturnQueryWindow::ReturnQueryWindow(QWidget* parent)
    : LedgerQueryWindow(parent), ui(new Ui::ReturnQueryWindow) {
    setUpForm(ui);
    setUpQuery(returnQuery(), {{ui->高级表格退货查询,
                                ui->按钮打印预览查询退货,
                                ui->按钮导出退货数据,
                                ui->透明标签共有退货记录,
                                {ui->透明标签共计退货金额}},
                               ui->选择框时间段查询总退货量,
                               ui->选择框时间段查询单一进货商退货量,
                               ui->日期框查询退货开始时间,
                               ui->日期框查询退货结束时间,
                               ui->按钮确定查询,
                               ui->按钮返回,
                               ui->组合框退货供货商,
                               ui->透明标签记录退货供货商信息});
}

ReturnQueryWindow::~ReturnQueryWindow() = default;
