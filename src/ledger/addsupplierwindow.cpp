/*
 * Collects a new supplier's details from the form, checks the name against the store and adds the
 * row through the ledger store. Each outcome is told in a message box. After a success the user
 * either clears the form for another supplier or closes the window. An open purchase ledger is
 * reloaded in both cases.
 */
#include "ledger/addsupplierwindow.h"

#include "ledger/ledgerkit.h"
#include "ledger/ledgerstore.h"
#include "ledger/purchaseledgerwindow.h"
#include "platform/seams.h"
#include "services/mnemonic.h"
#include "ui_addsupplierwindow.h"

namespace {
const QString kTitle = QStringLiteral("供货商添加");
}

AddSupplierWindow::AddSupplierWindow(QWidget* parent) : FixedDialog(parent), ui(new Ui::AddSupplierWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    setDecimalInput(ui->编辑框预存款);
    // The prepayment date box opens on today and has no callback.
    setUpDateBox(ui->日期框预存时间);
    connectMnemonicBox(ui->编辑框供货商名称, ui->编辑框供货商助记码);
    connect(ui->按钮添加供货商, &QPushButton::clicked, this, &AddSupplierWindow::addSupplierClicked);
    connect(ui->按钮取消添加供货商, &QPushButton::clicked, this, &QDialog::close);
}

AddSupplierWindow::~AddSupplierWindow() = default;

void AddSupplierWindow::addSupplierClicked() {
    const QString name = ui->编辑框供货商名称->text();
    // The name as typed, blanks included; an existing one is told before an empty one.
    const std::optional<bool> taken = supplierNameTaken(name);
    // No value means the name check could not reach the database, which is told apart from a taken
    // name.
    if (!taken) {
        showMessage(QStringLiteral("数据库连接错误！"), kTitle, MsgIcon::Warning);
        return;
    }
    if (*taken) {
        showMessage(QStringLiteral("已有此供货商记录！请勿重复添加！"), kTitle);
        return;
    }
    if (name.isEmpty()) {
        showMessage(QStringLiteral("供货商名称不能为空"), kTitle);
        return;
    }
    if (!addSupplier({name, ui->编辑框供货商助记码->text(), ui->编辑框供货商电话->text(),
                      ui->编辑框供货商地址->text(), ui->编辑框供货商品->text(), ui->编辑框预存款->text(),
                      ui->日期框预存时间->date(), ui->编辑框业务员姓名->text(), ui->编辑框业务员电话->text(),
                      ui->编辑框业务员手机->text()})) {
        showMessage(QStringLiteral("数据库连接错误！"), kTitle, MsgIcon::Warning);
        return;
    }
    // Any answer but Ok ends the run and closes the window.
    const bool more = showMessage(QStringLiteral("供货商信息添加成功！是否继续添加？"), kTitle,
                                  MsgIcon::Information, MsgButton::Ok | MsgButton::Cancel) == MsgButton::Ok;
    if (more)
        clearBoxes();
    // Runs in both cases and before any close, so the ledger's list includes the new supplier.
    PurchaseLedgerWindow::reloadIfOpen();
    if (!more)
        close();
}

// The date box is not in the list, so it keeps its last day between additions.
void AddSupplierWindow::clearBoxes() {
    for (QLineEdit* box : {ui->编辑框供货商名称, ui->编辑框供货商助记码, ui->编辑框供货商电话,
                           ui->编辑框供货商地址, ui->编辑框供货商品, ui->编辑框预存款, ui->编辑框业务员姓名,
                           ui->编辑框业务员电话, ui->编辑框业务员手机})
        box->clear();
}
