#pragma once
// Page "功能项设置": the discount factors, the points rate, the reminder days
// and starting with the desktop session.
#include "backoffice/settings/settingspage.h"
#include "platform/ui/catalogueeditor.h"

#include <memory>

class FunctionSettingsPage : public SettingsPage {
public:
    explicit FunctionSettingsPage(Ui::SettingsWindow* form);

    void showStartWithDesktop();
    void loadDiscountList();
    void addDiscount();
    void deleteDiscount();
    void applyFunctionOptions();

private:
    void applyStartWithDesktop();

    std::unique_ptr<CatalogueEditor> m_discounts;
};
