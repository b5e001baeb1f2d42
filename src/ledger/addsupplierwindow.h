#pragma once
// "添加供货商": a new supplier with its details and an optional prepayment;
// stays open for a run of additions.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

namespace Ui {
class AddSupplierWindow;
}

class AddSupplierWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit AddSupplierWindow(QWidget* parent = nullptr);
    ~AddSupplierWindow() override;

    void addSupplierClicked();

private:
    template <class> friend struct FormAccess;
    Ui::AddSupplierWindow* ui;

    void clearBoxes();
};
