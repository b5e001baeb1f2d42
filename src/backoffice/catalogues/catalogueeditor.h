#pragma once
// A catalogue of the member database (cataloguestore.h) behind a drop-down
// list of its listed column.
#include "backoffice/catalogues/cataloguestore.h"

class QComboBox;

// The table with the list that shows it.
class CatalogueEditor : public CatalogueTable {
public:
    CatalogueEditor(QComboBox* list, CatalogueSpec spec);

    // Empties the list and adds every row, in order, with nothing picked;
    // false when the query fails.
    bool reload();

    bool isPicked() const;
    QString pickedText() const;
    // The stored value the picked item stands for.
    QVariant pickedValue() const;

private:
    QComboBox* m_list;
};
