#pragma once
// "修改供货商": the details of a supplier picked from the list or found by
// its pinyin initials (never its money); a new name is carried to its
// purchase and return records.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <QtGlobal>

#include <optional>

namespace Ui {
class EditSupplierWindow;
}

struct SupplierRow;

class EditSupplierWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit EditSupplierWindow(QWidget* parent = nullptr);
    ~EditSupplierWindow() override;

    void supplierPicked();
    void supplierTyped(const QString& text);
    void updateSupplierClicked();

private:
    template <class> friend struct FormAccess;
    Ui::EditSupplierWindow* ui;

    // Everything but the name box, from the row (or emptied when none).
    void showDetails(const SupplierRow* row);
    void clearBoxes();

    // The row ID of the supplier shown; the hidden 编辑框修改供货商记录ID shows it.
    std::optional<qint64> m_supplierId;
};
