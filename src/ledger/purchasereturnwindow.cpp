/*
 * Records goods sent back to a supplier. SupplierForm fills the shown money from the chosen
 * supplier. confirmReturn checks the supplier, the day and the amount, in that order. returnMoney
 * then computes the money change, and after the user confirms, writeReturn stores it together with
 * the return row. finishWrite reports the outcome.
 */
#include "ledger/purchasereturnwindow.h"

#include "ledger/supplierform.h"
#include "platform/seams.h"
#include "platform/ui/fixeddialog.h"
#include "ui_purchasereturnwindow.h"

namespace {
const QString kTitle = QStringLiteral("商品退货");
const QString kNoSupplier = QStringLiteral("请选择退货供货商");
} // namespace

PurchaseReturnWindow::PurchaseReturnWindow(QWidget* parent)
    : FixedDialog(parent), ui(new Ui::PurchaseReturnWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    showPlainText(this);
    // The phone and address boxes are null because this window has none; the return goods box is
    // the only extra field.
    m_form = new SupplierForm({ui->组合框退货供货商,
                               ui->编辑框退货供货商名称,
                               nullptr,
                               nullptr,
                               ui->编辑框预存款,
                               ui->编辑框总计进货金额,
                               ui->编辑框进货余款,
                               ui->编辑框欠款,
                               ui->日期框退货日期,
                               ui->编辑框退货时间,
                               ui->编辑框退货金额,
                               {ui->编辑框退货商品},
                               QStringLiteral("供货商修改")},
                              this);
    connect(ui->按钮确定退货, &QPushButton::clicked, this, &PurchaseReturnWindow::confirmReturn);
    connect(ui->按钮取消退货, &QPushButton::clicked, this, &QDialog::reject);
}

PurchaseReturnWindow::~PurchaseReturnWindow() = default;

void PurchaseReturnWindow::clearReturnForm() {
    m_form->clear();
}

void PurchaseReturnWindow::confirmReturn() {
    // Both an empty name and one that names no supplier get the same message.
    if (m_form->supplierName().isEmpty() || !m_form->namesSupplier()) {
        showMessage(kNoSupplier, kTitle);
        return;
    }
    if (!m_form->dayPicked()) {
        showMessage(QStringLiteral("请选择退货时间"), kTitle);
        return;
    }
    const QString amount = ui->编辑框退货金额->text();
    if (!isTypedAmount(amount)) {
        showMessage(QStringLiteral("请输入退货金额"), kTitle);
        return;
    }
    // The change is computed from the money shown on the form. A refusal shows its own text, while
    // an overflow is reported as a database failure.
    const MoneyOutcome money = returnMoney(m_form->shownMoney(), amount);
    if (money.refused()) {
        showMessage(money.refusal, kTitle);
        return;
    }
    if (money.overflow) {
        m_form->showDatabaseFailure(kTitle);
        return;
    }
    // Unlike a purchase, a return asks for confirmation, and Cancel returns without writing.
    if (showMessage(QStringLiteral("您确定需要退货吗?"), kTitle, MsgIcon::Information,
                    MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;
    const WriteOutcome written = writeReturn(
        money.change,
        {m_form->supplierName(), {}, ui->编辑框退货商品->text(), amount, ui->日期框退货日期->date()});
    m_form->finishWrite(written, QStringLiteral("商品退货成功"), kTitle, kNoSupplier, kTitle);
}
