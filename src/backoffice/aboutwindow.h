#pragma once
// The back office's "关于软件": a picture and one line, nothing to do.
#include <QDialog>

namespace Ui {
class AboutWindow;
}

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

    Ui::AboutWindow* ui;
};
