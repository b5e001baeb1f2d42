/*
 * Lets the user pick a supplier from the list or type its pinyin initials, remembers the supplier
 * found, and deletes it after a confirmation. Both combo signals lead to showFound, which updates
 * the visible question, the hidden label and m_found together. The delete button acts only on
 * m_found and reloads an open purchase ledger after a successful delete.
 */
#include "ledger/deletesupplierwindow.h"

#include "ledger/ledgerstore.h"
#include "ledger/purchaseledgerwindow.h"
#include "platform/seams.h"
#include "platform/ui/fixeddialog.h"
#include "ui_deletesupplierwindow.h"

namespace {
const QString kTitle = QStringLiteral("供货商删除");
const QString kNoneFound = QStringLiteral("删除供货商名称：");
} // namespace

DeleteSupplierWindow::DeleteSupplierWindow(QWidget* parent)
    : FixedDialog(parent), ui(new Ui::DeleteSupplierWindow) {
    setUpForm(ui);
    turnOffAutoDefault(this);
    showPlainText(this);
    // The hidden label mirrors m_found; it stays on the form but is never shown.
    ui->透明标签记录删除供货商名称->hide();
    ui->透明标签3->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    connect(ui->组合框删除供货商, &SupplierCombo::supplierPicked, this,
            &DeleteSupplierWindow::supplierPicked);
    connect(ui->组合框删除供货商, &SupplierCombo::typedText, this, &DeleteSupplierWindow::supplierTyped);
    connect(ui->按钮删除供货商, &QPushButton::clicked, this, &DeleteSupplierWindow::deleteSupplierClicked);
    // Cancel rejects the dialog rather than closing it, so the dialog ends with a rejected result.
    connect(ui->按钮取消删除供货商, &QPushButton::clicked, this, &QDialog::reject);
    ui->组合框删除供货商->fillWithSuppliers();
}

DeleteSupplierWindow::~DeleteSupplierWindow() = default;

void DeleteSupplierWindow::showFound(const QString& name) {
    ui->透明标签供货商用户名->setText(QStringLiteral("确定删除供货商：") + name);
    m_found = name;
    ui->透明标签记录删除供货商名称->setText(name);
}

void DeleteSupplierWindow::supplierPicked(const QString& name) {
    showFound(name);
}

void DeleteSupplierWindow::supplierTyped(const QString& text) {
    // An emptied box deletes nothing: the supplier found before stays in the hidden label.
    if (text.isEmpty()) {
        ui->透明标签供货商用户名->setText(kNoneFound);
        return;
    }
    const SupplierLookup found = supplierByMnemonic(text);
    // With no matching row, the label and m_found stay as they were.
    if (!found.row) {
        showMessage(QStringLiteral("没有查询到相关数据，请核对后重新查询"), QStringLiteral("查询供货商"));
        return;
    }
    showFound(found.row->name);
}

void DeleteSupplierWindow::deleteSupplierClicked() {
    // An empty combo refuses the delete even when an earlier supplier is still remembered.
    if (ui->组合框删除供货商->currentText().isEmpty() || !m_found) {
        showMessage(QStringLiteral("请选择需要删除的供货商"), kTitle);
        return;
    }
    // The question names the supplier that goes, not the typed letters.
    const QString name = *m_found;
    // Cancel is the default button here, so pressing Enter does not delete.
    if (showMessage(QStringLiteral("您确定删除供货商：") + name + QStringLiteral("吗？"), kTitle,
                    MsgIcon::Information, MsgButton::Ok | MsgButton::Cancel,
                    MsgButton::Cancel) != MsgButton::Ok)
        return;
    // Only Done counts as success; any other outcome reports a failure, and the ledger is not
    // reloaded.
    if (deleteSupplier(name) != WriteOutcome::Done) {
        showMessage(QStringLiteral("供货商删除失败！"), kTitle, MsgIcon::Warning);
        return;
    }
    showMessage(QStringLiteral("供货商删除成功！"), kTitle);
    PurchaseLedgerWindow::reloadIfOpen();
}
