#pragma once
// The back office's "关于软件": a picture and one line, nothing to do.
#include "platform/formaccess.h"

#include <QDialog>

namespace Ui {
class AboutWindow;
}

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

private:
    template <class> friend struct FormAccess;
    Ui::AboutWindow* ui;
};
