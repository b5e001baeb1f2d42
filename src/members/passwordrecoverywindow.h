#pragma once
// A forgotten card password: set anew by the member's ID number behind the
// administrator's password, or the current one sent to the member's mobile.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

namespace Ui {
class PasswordRecoveryWindow;
}

class PasswordRecoveryWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit PasswordRecoveryWindow(QWidget* parent = nullptr);
    ~PasswordRecoveryWindow() override;

    void resetCardPasswordById();
    void sendPasswordBySms();

    // The card whose password the last change set; empty before.
    QString changedCardNumber() const { return m_changedCard; }
    // The gateway's reply to the last send.
    QString lastGatewayReply() const { return m_reply; }

private:
    template <class> friend struct FormAccess;
    Ui::PasswordRecoveryWindow* ui;

    QString m_changedCard;
    QString m_reply;
};
