/*
 * Loads a supplier's stored details into the form when it is picked from the combo or found by its
 * pinyin initials, then writes the edited details back. showDetails fills every box but the name
 * and sets m_supplierId. updateSupplierClicked uses that ID both to skip the supplier's own row in
 * the name check and to choose the row to write. After a successful update the boxes are emptied
 * and the combo is refilled, so it lists the current names.
 */
#include "ledger/editsupplierwindow.h"

#include "ledger/ledgerkit.h"
#include "ledger/ledgerstore.h"
#include "platform/seams.h"
#include "services/mnemonic.h"
#include "ui_editsupplierwindow.h"

namespace {
const QString kTitle = QStringLiteral("供货商修改");
const QString kLookupFailed = QStringLiteral("没能查到相关数据！错误！");
} // namespace

EditSupplierWindow::EditSupplierWindow(QWidget* parent)
    : FixedDialog(parent), ui(new Ui::EditSupplierWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    // The ID box only mirrors m_supplierId and stays hidden.
    ui->编辑框修改供货商记录ID->hide();
    connectMnemonicBox(ui->编辑框修改供货商名称, ui->编辑框修改供货商助记码);
    connect(ui->组合框修改供货商资料, &SupplierCombo::supplierPicked, this,
            &EditSupplierWindow::supplierPicked);
    connect(ui->组合框修改供货商资料, &SupplierCombo::typedText, this, &EditSupplierWindow::supplierTyped);
    connect(ui->按钮确定修改, &QPushButton::clicked, this, &EditSupplierWindow::updateSupplierClicked);
    ui->组合框修改供货商资料->fillWithSuppliers();
}

EditSupplierWindow::~EditSupplierWindow() = default;

void EditSupplierWindow::supplierPicked() {
    SupplierCombo* combo = ui->组合框修改供货商资料;
    if (!combo->hasSelectedItem())
        return;
    ui->编辑框修改供货商名称->setText(combo->currentText());
    const SupplierLookup found = supplierNamed(combo->currentText());
    // A failed lookup leaves the boxes as they were; a lookup that succeeds with no row empties
    // them through showDetails.
    if (!found.ok) {
        showMessage(kLookupFailed, kTitle);
        return;
    }
    showDetails(found.row ? &*found.row : nullptr);
}

void EditSupplierWindow::supplierTyped(const QString& text) {
    const SupplierLookup found = supplierByMnemonic(text);
    if (!found.ok) {
        showMessage(kLookupFailed, kTitle);
        return;
    }
    showDetails(found.row ? &*found.row : nullptr);
    // An emptied combo also clears the name box, which showDetails leaves alone.
    if (text.isEmpty())
        clearBoxes();
}

void EditSupplierWindow::showDetails(const SupplierRow* row) {
    // With no row, the default-built row gives empty texts for every box, and the ID becomes
    // unset.
    const SupplierRow none;
    const SupplierRow& s = row ? *row : none;
    ui->编辑框修改供货商电话->setText(s.phone);
    m_supplierId = row ? std::optional<qint64>(s.id) : std::nullopt;
    ui->编辑框修改供货商记录ID->setText(row ? QString::number(s.id) : QString());
    ui->编辑框修改供货商地址->setText(s.address);
    ui->编辑框修改供货商品->setText(s.goods);
    // After the name box, whose change proposed a mnemonic: the stored one stands.
    ui->编辑框修改供货商助记码->setText(s.mnemonic);
    ui->编辑框修改业务员姓名->setText(s.salesman);
    ui->编辑框修改业务员电话->setText(s.salesmanPhone);
    ui->编辑框修改业务员手机->setText(s.salesmanMobile);
}

void EditSupplierWindow::clearBoxes() {
    for (QLineEdit* box : {ui->编辑框修改供货商品, ui->编辑框修改供货商地址, ui->编辑框修改业务员姓名,
                           ui->编辑框修改业务员电话, ui->编辑框修改业务员手机, ui->编辑框修改供货商电话,
                           ui->编辑框修改供货商名称, ui->编辑框修改供货商助记码})
        box->clear();
}

void EditSupplierWindow::updateSupplierClicked() {
    SupplierCombo* combo = ui->组合框修改供货商资料;
    if (!combo->hasSelectedItem()) {
        showMessage(QStringLiteral("请选择需要修改的供货商！"), kTitle);
        return;
    }
    const std::optional<qint64> id = m_supplierId;
    const QString name = ui->编辑框修改供货商名称->text();
    if (name.isEmpty()) {
        showMessage(QStringLiteral("供货商名称不能为空"), kTitle);
        return;
    }
    // Records find their supplier by name: two suppliers may not share one.
    const std::optional<bool> taken = supplierNameTaken(name, id.value_or(0));
    // A check that could not run is not reported here; it becomes a failed write below.
    if (taken.value_or(false)) {
        showMessage(QStringLiteral("已有此供货商记录！请勿重复添加！"), kTitle);
        return;
    }
    // The question names the combo's current text, which is the name from before the edit.
    if (showMessage(QStringLiteral("您确定需要修改供货商：") + combo->currentText() +
                        QStringLiteral("的资料吗？"),
                    kTitle, MsgIcon::Information, MsgButton::Ok | MsgButton::Cancel) != MsgButton::Ok)
        return;
    // The write happens only with a known ID and a name check that ran; no money column is among
    // the fields written.
    const WriteOutcome outcome =
        id && taken
            ? updateSupplier(*id, {name, ui->编辑框修改供货商电话->text(), ui->编辑框修改供货商地址->text(),
                                   ui->编辑框修改供货商助记码->text(), ui->编辑框修改供货商品->text(),
                                   ui->编辑框修改业务员姓名->text(), ui->编辑框修改业务员电话->text(),
                                   ui->编辑框修改业务员手机->text()})
            : WriteOutcome::Failed;
    if (outcome != WriteOutcome::Done) {
        showMessage(QStringLiteral("供货商资料修改失败！"), kTitle);
        return;
    }
    showMessage(QStringLiteral("供货商资料修改成功！"), kTitle);
    clearBoxes();
    combo->fillWithSuppliers();
}
