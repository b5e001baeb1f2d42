#pragma once
// The backup with its progress bar, from the sidebar's "备份数据": copies
// the database to the backup path and opens the backup's folder.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <QString>

namespace Ui {
class DatabaseBackupWindow;
}

class DatabaseBackupWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit DatabaseBackupWindow(QWidget* parent = nullptr);
    ~DatabaseBackupWindow() override;

    void runDatabaseBackup();
    void openBackupFolder();

    // Not while a copy runs: the window's events run between its blocks.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    template <class> friend struct FormAccess;
    Ui::DatabaseBackupWindow* ui;

    // The setting as the window opened; the read-only box shows it.
    QString m_backupPath;
    bool m_copying = false;
};
