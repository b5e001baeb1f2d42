#pragma once
// The super administrator's window. It hides the front desk for the rest of
// the run; closing it ends the program at once.
#include <QDialog>

namespace Ui {
class BackOfficeWindow;
}

class BackOfficeWindow : public QDialog {
    Q_OBJECT
public:
    explicit BackOfficeWindow(QWidget* parent = nullptr);
    ~BackOfficeWindow() override;

    Ui::BackOfficeWindow* ui;

    // However it is closed, the run ends.
    void done(int result) override;
};
