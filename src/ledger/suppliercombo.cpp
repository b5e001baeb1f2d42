#include "ledger/suppliercombo.h"

#include <QLineEdit>

SupplierCombo::SupplierCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_selected = -1;
        Q_EMIT typedText(text);
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_selected = index;
        Q_EMIT supplierPicked(itemText(index));
    });
}

void SupplierCombo::setSupplierNames(const QStringList& names) {
    clear();
    addItems(names);
    setCurrentIndex(-1);
    lineEdit()->clear();
    m_selected = -1;
}

void SupplierCombo::setTypedText(const QString& text) {
    lineEdit()->setText(text);
}
