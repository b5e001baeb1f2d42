#pragma once
// "退货窗口": goods sent back to a supplier; lowers its debt or gives the
// amount back to its remaining prepayment, and records the return.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

namespace Ui {
class PurchaseReturnWindow;
}

class SupplierForm;

class PurchaseReturnWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit PurchaseReturnWindow(QWidget* parent = nullptr);
    ~PurchaseReturnWindow() override;

    void confirmReturn();
    void clearReturnForm();
    SupplierForm* form() const { return m_form; }

private:
    template <class> friend struct FormAccess;
    Ui::PurchaseReturnWindow* ui;

    SupplierForm* m_form = nullptr;
};
