#pragma once
// Mails a backup file off the machine through one of the two providers,
// remembers the account on request and opens the provider's web mail.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

namespace Ui {
class MailUploadWindow;
}

class MailUploadWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit MailUploadWindow(QWidget* parent = nullptr);
    ~MailUploadWindow() override;

    void pickAttachment();
    void uploadBackupByMail();
    void openWebMail();
    void rememberMailSettings(bool ticked);

private:
    template <class> friend struct FormAccess;
    Ui::MailUploadWindow* ui;

    void openMailUploadWindow();
    void setStatus(const QString& text);
};
