#pragma once
// "添加供货商": a new supplier with its details and an optional prepayment;
// stays open for a run of additions.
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

    Ui::AddSupplierWindow* ui;

private:
    void clearBoxes();
};
