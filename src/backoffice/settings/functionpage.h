#pragma once
// Page "功能项设置": the discount factors, the points rate, the reminder days
// and starting with the desktop session.
#include "backoffice/catalogues/catalogueeditor.h"

#include "platform/formaccess.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FunctionSettingsPage;
}

class FunctionSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit FunctionSettingsPage(QWidget* parent = nullptr);
    ~FunctionSettingsPage() override;

    void showStartWithDesktop();
    void loadDiscountList();
    void addDiscount();
    void deleteDiscount();
    void applyFunctionOptions();

private:
    template <class> friend struct FormAccess;
    Ui::FunctionSettingsPage* const ui;

    void applyStartWithDesktop();

    std::unique_ptr<CatalogueEditor> m_discounts;
};
