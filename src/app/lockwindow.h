#pragma once
// The front desk's screen lock: only the current operator's password closes it.
#include "platform/formaccess.h"

#include <QDialog>

class MainWindow;

namespace Ui {
class LockWindow;
}

class LockWindow : public QDialog {
    Q_OBJECT
public:
    // Over the sidebar, placed beside it.
    explicit LockWindow(MainWindow* sidebar);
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
