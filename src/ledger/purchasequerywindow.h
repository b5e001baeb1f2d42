#pragma once
// "进货查询窗口": the purchase records by supplier and by date range.
#include "ledger/ledgerquerywindow.h"

#include "platform/formaccess.h"

namespace Ui {
class PurchaseQueryWindow;
}

class PurchaseQueryWindow : public LedgerQueryWindow {
    Q_OBJECT
public:
    explicit PurchaseQueryWindow(QWidget* parent = nullptr);
    ~PurchaseQueryWindow() override;

private:
    template <class> friend struct FormAccess;
    Ui::PurchaseQueryWindow* ui;
};
