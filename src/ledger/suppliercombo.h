#pragma once
// The supplier drop-down of the ledger's windows: a list of supplier names
// with an editable text for pinyin initials. It keeps its own selected item:
// picking an item selects it, typing leaves none selected (the shown text
// then no longer names a picked supplier). Typed text is never added to the
// list and nothing completes it; typed text equal to an item's stays typed
// text on Enter and on the loss of focus.
#include <QComboBox>

class SupplierCombo : public QComboBox {
    Q_OBJECT
public:
    explicit SupplierCombo(QWidget* parent = nullptr);

    // The names as the list, none selected and the text empty.
    void setSupplierNames(const QStringList& names);
    // Every supplier name as the list; "数据库连接错误！" (title "供货商修改")
    // when they cannot be read, and the combo keeps its items.
    void fillWithSuppliers();
    bool hasSelectedItem() const { return m_selected >= 0; }
    // The text without raising typedText.
    void setTypedText(const QString& text);

Q_SIGNALS:
    // Every change of the text that the user makes, never the program's own.
    void typedText(const QString& text);
    // An item of the list chosen by the user.
    void supplierPicked(const QString& name);

private:
    int m_selected = -1;
    bool m_typing = false; // the text box is handling an event
};
