#pragma once
// "进货": one purchase from a supplier, paid in cash (from the prepayment
// first) or on debt; moves the supplier's money and records the purchase.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

namespace Ui {
class PurchaseWindow;
}

class SupplierForm;

class PurchaseWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit PurchaseWindow(QWidget* parent = nullptr);
    ~PurchaseWindow() override;

    void confirmPurchase();
    void clearPurchaseForm();
    SupplierForm* form() const { return m_form; }

private:
    template <class> friend struct FormAccess;
    Ui::PurchaseWindow* ui;

    SupplierForm* m_form = nullptr;
};
