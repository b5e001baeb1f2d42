#pragma once
// The table of the front desk's hotkeys; Esc closes it.
#include "platform/formaccess.h"

#include <QDialog>

namespace Ui {
class HelpKeysWindow;
}

class HelpKeysWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpKeysWindow(QWidget* parent = nullptr);
    ~HelpKeysWindow() override;

private:
    template <class> friend struct FormAccess;
    Ui::HelpKeysWindow* ui;
};
