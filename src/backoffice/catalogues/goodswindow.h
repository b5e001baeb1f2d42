#pragma once
// The goods names the consumption dialog offers: add, rename, delete.
#include "backoffice/catalogues/cataloguewindow.h"

#include "platform/formaccess.h"

namespace Ui {
class GoodsWindow;
}

class GoodsWindow : public CatalogueWindow {
    Q_OBJECT
public:
    explicit GoodsWindow(QWidget* parent = nullptr);
    ~GoodsWindow() override;

    // Activation of a row: its name to rename, or "添加" without a selected row.
    void pickActivatedRow();

protected:
    QStringList rowTexts(const QVariantList& values) const override;
    void emptyBoxes() override;
    void addRow() override;
    void changePickedRow() override;

private:
    template <class> friend struct FormAccess;
    Ui::GoodsWindow* ui;
};
