#include "ledger/suppliercombo.h"

#include "ledger/ledgerstore.h"
#include "platform/seams.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

// The combo's text box. Whatever the combo does while this box handles an
// event comes of typing: on Enter and on the loss of focus the combo
// selects the item whose text equals the typed one and raises activated,
// which is no pick from the list.
class TypedTextEdit final : public QLineEdit {
public:
    TypedTextEdit(QWidget* parent, bool& typing) : QLineEdit(parent), m_typing(typing) {}

protected:
    bool event(QEvent* e) override {
        const QScopedValueRollback busy(m_typing, true);
        return QLineEdit::event(e);
    }

private:
    bool& m_typing;
};

} // namespace

SupplierCombo::SupplierCombo(QWidget* parent) : QComboBox(parent) {
    setLineEdit(new TypedTextEdit(this, m_typing));
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        m_selected = -1;
        Q_EMIT typedText(text);
    });
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_typing)
            return;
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

void SupplierCombo::fillWithSuppliers() {
    const std::optional<QStringList> names = supplierNames();
    if (!names) {
        showMessage(QStringLiteral("数据库连接错误！"), QStringLiteral("供货商修改"), MsgIcon::Warning);
        return;
    }
    setSupplierNames(*names);
}

void SupplierCombo::setTypedText(const QString& text) {
    lineEdit()->setText(text);
}
