/*
 * A widget page with its own generated form and an editor over the operator names. It adds
 * operators, changes a picked operator's password and deletes one; loadOperatorNames refills the
 * name list.
 */
#pragma once
// Page "用户设置": adding operators, changing a password, deleting an operator.
#include "backoffice/catalogues/catalogueeditor.h"

#include "platform/formaccess.h"

#include <QWidget>

#include <memory>

namespace Ui {
class OperatorSettingsPage;
}

class OperatorSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit OperatorSettingsPage(QWidget* parent = nullptr);
    ~OperatorSettingsPage() override;

    void loadOperatorNames();
    void addOperator();
    void changeOperatorPassword();
    void deleteOperator();

private:
    template <class> friend struct FormAccess;
    Ui::OperatorSettingsPage* const ui;

    std::unique_ptr<CatalogueEditor> m_operators;
};
