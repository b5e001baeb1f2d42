/*
 * Records one purchase from a supplier. SupplierForm shows the supplier's details and money.
 * confirmPurchase checks the amount, the day and the supplier, in that order. purchaseMoney then
 * computes the change for cash or debt payment, and writePurchase stores it with the purchase row,
 * with no confirmation prompt. finishWrite reports the outcome.
 */
#include "ledger/purchasewindow.h"

#include "ledger/supplierform.h"
#include "platform/seams.h"
#include "platform/ui/fixeddialog.h"
#include "ui_purchasewindow.h"

namespace {
const QString kEntryTitle = QStringLiteral("进货录入");
const QString kTitle = QStringLiteral("商品进货");
const QString kNoSupplier = QStringLiteral("请选择供货商");
} // namespace

PurchaseWindow::PurchaseWindow(QWidget* parent) : FixedDialog(parent), ui(new Ui::PurchaseWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    showPlainText(this);
    // Cash is the default payment; debt applies only when its radio button is checked.
    ui->单选框现金->setChecked(true);
    // The boxes showing the supplier's money and details get grey text.
    for (QLineEdit* box : {ui->编辑框进货欠款, ui->编辑框进货余款, ui->编辑框总计进货款, ui->编辑框进货预存款,
                           ui->编辑框供货商名称, ui->编辑框供货商电话, ui->编辑框供货商地址})
        box->setStyleSheet(QStringLiteral("color: rgb(192, 192, 192);"));
    m_form = new SupplierForm({ui->组合框选择进货供货商,
                               ui->编辑框供货商名称,
                               ui->编辑框供货商电话,
                               ui->编辑框供货商地址,
                               ui->编辑框进货预存款,
                               ui->编辑框总计进货款,
                               ui->编辑框进货余款,
                               ui->编辑框进货欠款,
                               ui->日期框进货时间,
                               ui->编辑框进货时间,
                               ui->编辑框进货金额,
                               {ui->编辑框进货单号, ui->编辑框进货商品},
                               QStringLiteral("进货错误")},
                              this);
    connect(ui->按钮确定进货, &QPushButton::clicked, this, &PurchaseWindow::confirmPurchase);
    connect(ui->按钮取消进货, &QPushButton::clicked, this, &QDialog::reject);
}

PurchaseWindow::~PurchaseWindow() = default;

void PurchaseWindow::clearPurchaseForm() {
    m_form->clear();
}

void PurchaseWindow::confirmPurchase() {
    const QString amount = ui->编辑框进货金额->text();
    if (!isTypedAmount(amount)) {
        showMessage(QStringLiteral("请输入进货金额！"), kEntryTitle);
        return;
    }
    if (!m_form->dayPicked()) {
        showMessage(QStringLiteral("请选择进货时间"), kEntryTitle);
        return;
    }
    if (!m_form->namesSupplier()) {
        showMessage(kNoSupplier, kEntryTitle);
        return;
    }
    const MoneyOutcome money = purchaseMoney(m_form->shownMoney(), amount,
                                             ui->单选框欠款->isChecked() ? Payment::Debt : Payment::Cash);
    if (money.refused()) {
        showMessage(money.refusal, kTitle);
        return;
    }
    if (money.overflow) {
        m_form->showDatabaseFailure(kTitle);
        return;
    }
    // The write happens as soon as the checks pass, with no confirmation prompt as in the return
    // window.
    const WriteOutcome written =
        writePurchase(money.change, {m_form->supplierName(), ui->编辑框进货单号->text(),
                                     ui->编辑框进货商品->text(), amount, ui->日期框进货时间->date()});
    m_form->finishWrite(written, QStringLiteral("商品进货成功"), kTitle, kNoSupplier, kEntryTitle);
}
