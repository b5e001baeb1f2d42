#pragma once
// The front desk's screen lock: only the current operator's password closes it.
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

    Ui::LockWindow* ui;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_unlocked = false;
};
