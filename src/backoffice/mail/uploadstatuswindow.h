#pragma once
// The small popup of the quick backup and the quick mail upload, at the
// foot of the sidebar. Not modal; it lives while the work it reports runs.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

namespace Ui {
class UploadStatusWindow;
}

class UploadStatusWindow : public FixedDialog {
    Q_OBJECT
public:
    // Placed at the sidebar's left and at its height - 255 (the height, not
    // the bottom edge); at the form's place without a sidebar.
    explicit UploadStatusWindow(QWidget* sidebar);
    ~UploadStatusWindow() override;

    // Shows the window with text and paints it now: what follows blocks.
    void showStatus(const QString& text);

private:
    template <class> friend struct FormAccess;
    Ui::UploadStatusWindow* ui;
};
