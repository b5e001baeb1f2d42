/*
 * Binds a supplier combo and its boxes into one form. Typed initials go through
 * findSupplierByMnemonic and a picked item goes through showPickedSupplier; both end in showName
 * and show, which write the row's texts to the boxes and keep the name and row in members. clear
 * empties the members and the boxes together, so the getters never report a supplier the boxes no
 * longer show. After a successful write, finishWrite empties the form and shows the still-selected
 * supplier again.
 */
#include "ledger/supplierform.h"

#include "ledger/ledgerkit.h"
#include "ledger/suppliercombo.h"
#include "platform/seams.h"

#include <QDateEdit>
#include <QLineEdit>

SupplierForm::SupplierForm(SupplierFormBoxes boxes, QWidget* window)
    : QObject(window), m_boxes(std::move(boxes)) {
    setDecimalInput(m_boxes.amount);
    setUpDateBox(m_boxes.dateBox, [this](const QDate& day) { showPickedDay(day); });
    connect(m_boxes.combo, &SupplierCombo::typedText, this, &SupplierForm::findSupplierByMnemonic);
    connect(m_boxes.combo, &SupplierCombo::supplierPicked, this, &SupplierForm::showPickedSupplier);
    m_boxes.combo->fillWithSuppliers();
}

void SupplierForm::showName(const QString& name) {
    m_name = name;
    m_boxes.name->setText(name);
}

void SupplierForm::showPickedDay(const QDate& day) {
    m_pickedDay = day;
    m_boxes.dateText->setText(dateToChineseText(day));
}

void SupplierForm::show(const SupplierRow& row) {
    m_shown = row;
    if (m_boxes.phone)
        m_boxes.phone->setText(row.phone);
    if (m_boxes.address)
        m_boxes.address->setText(row.address);
    const ShownMoney money = row.shownMoney();
    m_boxes.prepayment->setText(money.prepayment);
    m_boxes.total->setText(money.total);
    m_boxes.balance->setText(money.balance);
    m_boxes.debt->setText(money.debt);
}

void SupplierForm::findSupplierByMnemonic(const QString& text) {
    // Deleting the typed letters empties the form.
    if (text.isEmpty()) {
        clear();
        return;
    }
    const SupplierLookup found = supplierByMnemonic(text);
    // No match shows the message and then empties the form, so an earlier supplier's money is not
    // left beside the new text.
    if (!found.row) {
        showMessage(QStringLiteral("没有查询到相关数据，请核对后重新查询"), QStringLiteral("查询供货商"));
        clear();
        return;
    }
    showName(found.row->name);
    show(*found.row);
}

void SupplierForm::showPickedSupplier() {
    if (!m_boxes.combo->hasSelectedItem())
        return;
    const QString name = m_boxes.combo->currentText();
    // The name is shown before the lookup, so on a failed read it stays, with the money boxes left
    // as they were.
    showName(name);
    const SupplierLookup found = supplierNamed(name);
    if (!found.ok) {
        showMessage(QStringLiteral("没能查到相关数据！错误！"), m_boxes.pickFailureTitle);
        return;
    }
    // A successful lookup that yields no row shows a default-constructed row.
    show(found.row.value_or(SupplierRow{}));
}

void SupplierForm::clear() {
    m_name.clear();
    m_shown.reset();
    m_pickedDay.reset();
    for (QLineEdit* box : {m_boxes.debt, m_boxes.balance, m_boxes.total, m_boxes.prepayment, m_boxes.name,
                           m_boxes.phone, m_boxes.address, m_boxes.amount, m_boxes.dateText})
        if (box)
            box->clear();
    // Unlike the boxes above, the entries are not checked for null, so each must be a box.
    for (QLineEdit* box : m_boxes.entries)
        box->clear();
}

ShownMoney SupplierForm::shownMoney() const {
    return m_shown ? m_shown->shownMoney() : ShownMoney{};
}

bool SupplierForm::namesSupplier() const {
    return supplierNamed(m_name).row.has_value();
}

void SupplierForm::showDatabaseFailure(const QString& title) const {
    showMessage(QStringLiteral("数据库连接错误！"), title, MsgIcon::Warning);
}

void SupplierForm::finishWrite(WriteOutcome outcome, const QString& success, const QString& title,
                               const QString& noSupplier, const QString& noSupplierTitle) {
    switch (outcome) {
    case WriteOutcome::NoSupplier:
        showMessage(noSupplier, noSupplierTitle);
        return;
    case WriteOutcome::Failed:
        showDatabaseFailure(title);
        return;
    case WriteOutcome::Done:
        break;
    }
    showMessage(success, title);
    clear();
    // This runs only after a successful write. It returns at once when the combo has no selected
    // item, so a supplier found by typing stays emptied.
    showPickedSupplier();
}
