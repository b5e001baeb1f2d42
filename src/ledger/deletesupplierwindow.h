#pragma once
// "删除供货商": a supplier picked from the list or found by its pinyin
// initials goes, with all its purchase and return records.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <QString>

#include <optional>

namespace Ui {
class DeleteSupplierWindow;
}

class DeleteSupplierWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit DeleteSupplierWindow(QWidget* parent = nullptr);
    ~DeleteSupplierWindow() override;

    void supplierPicked(const QString& name);
    void supplierTyped(const QString& text);
    void deleteSupplierClicked();

private:
    template <class> friend struct FormAccess;
    Ui::DeleteSupplierWindow* ui;

    void showFound(const QString& name);
    // The supplier found or picked last; the hidden label shows it.
    std::optional<QString> m_found;
};
