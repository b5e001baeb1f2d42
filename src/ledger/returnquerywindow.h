#pragma once
// "退货查询窗口": the return records by supplier and by date range.
#include "ledger/ledgerquerywindow.h"

#include "platform/formaccess.h"

namespace Ui {
class ReturnQueryWindow;
}

class ReturnQueryWindow : public LedgerQueryWindow {
    Q_OBJECT
public:
    explicit ReturnQueryWindow(QWidget* parent = nullptr);
    ~ReturnQueryWindow() override;

private:
    template <class> friend struct FormAccess;
    Ui::ReturnQueryWindow* ui;
};
