#pragma once
// The gifts the exchange offers, with the points each costs: add, change the
// points of a picked gift, delete.
#include "backoffice/catalogues/cataloguewindow.h"

#include "platform/formaccess.h"

namespace Ui {
class GiftsWindow;
}

class GiftsWindow : public CatalogueWindow {
    Q_OBJECT
public:
    explicit GiftsWindow(QWidget* parent = nullptr);
    ~GiftsWindow() override;

    // A selected row: its name and points to change, the name kept.
    void pickSelectedRow();

protected:
    QStringList rowTexts(const QVariantList& values) const override;
    void emptyBoxes() override;
    void addRow() override;
    void changePickedRow() override;

private:
    template <class> friend struct FormAccess;
    Ui::GiftsWindow* ui;

    // Both boxes filled; else the refusal, titled title.
    bool typedComplete(const QString& title) const;
};
