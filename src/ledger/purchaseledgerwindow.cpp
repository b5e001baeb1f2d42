/*
 * A single ledger window kept in g_ledger and shown through showModeless, listing suppliers
 * through a GridPage with totals. The search box narrows the grid to suppliers whose mnemonic
 * contains the typed text. Empty text, or text that matches nothing, brings back the full list
 * with totals. Of the menus, add and edit open modeless windows under the ledger's parent. Delete,
 * the two queries, purchase and return each open a modal dialog owned by the ledger.
 */
#include "ledger/purchaseledgerwindow.h"

#include "ledger/addsupplierwindow.h"
#include "ledger/deletesupplierwindow.h"
#include "ledger/editsupplierwindow.h"
#include "ledger/ledgergridstore.h"
#include "ledger/purchasequerywindow.h"
#include "ledger/purchasereturnwindow.h"
#include "ledger/purchasewindow.h"
#include "ledger/returnquerywindow.h"
#include "platform/seams.h"
#include "platform/ui/fixeddialog.h"
#include "platform/ui/modeless.h"
#include "ui_purchaseledgerwindow.h"

#include <QPointer>

namespace {

// A QPointer, so it reads null once the window is destroyed, and current() and reloadIfOpen() then
// see no ledger.
QPointer<PurchaseLedgerWindow> g_ledger;
// The supplier windows outlive the ledger that opened them: they are windows
// of the ledger's own parent (the back office or the front desk), so what is
// typed into them stays when the ledger closes, and a ledger opened again
// raises them instead of making a second one.
QPointer<AddSupplierWindow> g_addWindow;
QPointer<EditSupplierWindow> g_editWindow;

} // namespace

PurchaseLedgerWindow::PurchaseLedgerWindow(QWidget* parent)
    : QMainWindow(parent, Qt::Window), ui(new Ui::PurchaseLedgerWindow) {
    ui->setupUi(this);
    setFixedSize(720, 450);
    showPlainText(this);
    // The GridPage is bound to the grid, the print and export buttons, the count label and the
    // four total labels.
    m_page = new GridPage(supplierGridSource(),
                          {ui->高级表格供货商信息,
                           ui->按钮打印供货商,
                           ui->按钮导出供货商资料,
                           ui->透明标签供货商数量,
                           {ui->透明标签总计预存款, ui->透明标签总计进货金额, ui->透明标签总计进货余款,
                            ui->透明标签总计进货欠款}},
                          this);
    connect(ui->按钮返回供货商信息, &QPushButton::clicked, this, &PurchaseLedgerWindow::loadSupplierGrid);
    connect(ui->编辑框供货商查询, &QLineEdit::textChanged, this, &PurchaseLedgerWindow::searchSuppliers);
    connectMenus();
    loadSupplierGrid();
}

PurchaseLedgerWindow::~PurchaseLedgerWindow() {
    delete ui;
}

PurchaseLedgerWindow* PurchaseLedgerWindow::open(QWidget* parent) {
    showModeless(g_ledger, parent);
    return g_ledger;
}

PurchaseLedgerWindow* PurchaseLedgerWindow::current() {
    return g_ledger;
}

void PurchaseLedgerWindow::reloadIfOpen() {
    if (g_ledger)
        g_ledger->loadSupplierGrid();
}

void PurchaseLedgerWindow::connectMenus() {
    connect(ui->菜单添加供货商, &QAction::triggered, this,
            [this] { showModeless(g_addWindow, parentWidget()); });
    connect(ui->菜单修改供货商, &QAction::triggered, this,
            [this] { showModeless(g_editWindow, parentWidget()); });
    connect(ui->菜单删除供货商, &QAction::triggered, this,
            &PurchaseLedgerWindow::openModal<DeleteSupplierWindow>);
    connect(ui->菜单进货单查询, &QAction::triggered, this,
            &PurchaseLedgerWindow::openModal<PurchaseQueryWindow>);
    connect(ui->菜单退货单查询, &QAction::triggered, this,
            &PurchaseLedgerWindow::openModal<ReturnQueryWindow>);
    connect(ui->菜单进货, &QAction::triggered, this, &PurchaseLedgerWindow::openModal<PurchaseWindow>);
    connect(ui->菜单退货, &QAction::triggered, this, &PurchaseLedgerWindow::openModal<PurchaseReturnWindow>);
}

// The dialog is a stack object: exec() blocks until it closes, and it is destroyed when this
// function returns.
template <class W> void PurchaseLedgerWindow::openModal() {
    W window(this);
    window.exec();
}

void PurchaseLedgerWindow::loadSupplierGrid() {
    m_page->fillWithTotals();
}

void PurchaseLedgerWindow::setSupplierGridHeader() {
    m_page->layoutGrid();
}

void PurchaseLedgerWindow::searchSuppliers() {
    // Taken as typed: blanks are searched for too.
    const QString text = ui->编辑框供货商查询->text();
    // Empty text restores the full list with totals, not an empty search.
    if (text.isEmpty()) {
        loadSupplierGrid();
        return;
    }
    const RowFilter filter = suppliersByMnemonic(text);
    // When nothing matches, a message is shown and the full list is restored, so a failed search
    // never leaves an empty grid.
    if (!m_page->anyRecord(filter)) {
        showMessage(QStringLiteral("没有查找到相关数据请核对后重新查询"), QStringLiteral("供货商查询"));
        loadSupplierGrid();
        return;
    }
    GridUpdate update(ui->高级表格供货商信息);
    m_page->fillRows(filter);
}
