#pragma once
// Page "备份恢复设置": the backup path, the exit options with the mail
// account, and the restore of a backup over the database.
#include "platform/formaccess.h"

#include <QWidget>

namespace Ui {
class BackupSettingsPage;
}

class BackupSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit BackupSettingsPage(QWidget* parent = nullptr);
    ~BackupSettingsPage() override;

    void showBackupPath();
    void chooseBackupPath();
    void saveExitAndMailOptions();
    void restoreDatabase();

private:
    template <class> friend struct FormAccess;
    Ui::BackupSettingsPage* const ui;
};
