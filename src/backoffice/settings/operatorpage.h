#pragma once
// Page "用户设置": adding operators, changing a password, deleting an operator.
#include "backoffice/settings/settingspage.h"
#include "platform/ui/catalogueeditor.h"

#include <memory>

class OperatorSettingsPage : public SettingsPage {
public:
    explicit OperatorSettingsPage(Ui::SettingsWindow* form);

    void loadOperatorNames();
    void addOperator();
    void changeOperatorPassword();
    void deleteOperator();

private:
    std::unique_ptr<CatalogueEditor> m_operators;
};
