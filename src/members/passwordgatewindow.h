#pragma once
// The super administrator's password in front of the windows only the owner
// may see. The stored password is read afresh at every try; a right one
// opens the next window (not modal) and the gate goes.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <functional>

namespace Ui {
class PasswordGateWindow;
}

class PasswordGateWindow : public FixedDialog {
    Q_OBJECT
public:
    ~PasswordGateWindow() override;

    // Empty box: a message and nothing read. Wrong (or no stored password):
    // a message and the box emptied. Right: the next window opens over the
    // gate's parent and the gate closes. True when the gate opened.
    bool checkAdminPassword();

protected:
    using OpenNext = std::function<void(QWidget* parent)>;
    // headingName and heading: the object name and text of the label at the
    // top left, the one thing in which the gates differ.
    PasswordGateWindow(QWidget* parent, const QString& headingName, const QString& heading,
                       OpenNext openNext);

private:
    template <class> friend struct FormAccess;
    Ui::PasswordGateWindow* ui;

    OpenNext m_openNext;
};
