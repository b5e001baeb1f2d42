#pragma once
// The table of the front desk's hotkeys; Esc closes it.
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
    Ui::HelpKeysWindow* ui;
};
