/*
 * Fills the combo box from the table's rows. Each item shows the item text of the row's first
 * value and carries that value as its data.
 */
#include "backoffice/catalogues/catalogueeditor.h"

#include <QComboBox>

CatalogueEditor::CatalogueEditor(QComboBox* list, CatalogueSpec spec)
    : CatalogueTable(std::move(spec)), m_list(list) {}

bool CatalogueEditor::reload() {
    m_list->clear();
    const bool ok =
        forEachRow([this](const QVariantList& v) { m_list->addItem(itemText(v.first()), v.first()); });
    // Index -1 leaves nothing picked, so pickedText and pickedValue stay empty until the user
    // chooses an item.
    m_list->setCurrentIndex(-1);
    return ok;
}

bool CatalogueEditor::isPicked() const {
    return m_list->currentIndex() >= 0;
}

QString CatalogueEditor::pickedText() const {
    return isPicked() ? m_list->currentText() : QString();
}

QVariant CatalogueEditor::pickedValue() const {
    return isPicked() ? m_list->currentData() : QVariant();
}
