#pragma once
// The front desk's screen lock: only the current operator's password closes it.
#include "platform/formaccess.h"

#include <QDialog>

namespace Ui {
class LockWindow;
}

class LockWindow : public QDialog {
    Q_OBJECT
public:
    explicit LockWindow(QWidget* parent = nullptr);
    ~LockWindow() override;

    void placeLockWindow();
    void unlockScreen();
    // While a lock is open the hotkeys do nothing.
    static bool isOpen();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    template <class> friend struct FormAccess;
    Ui::LockWindow* ui;

    bool m_unlocked = false;
};
