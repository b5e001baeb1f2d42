#pragma once
// Page "备份恢复设置": the backup path, the exit options with the mail
// account, and the restore of a backup over the database.
#include "backoffice/settings/settingspage.h"

class BackupSettingsPage : public SettingsPage {
public:
    explicit BackupSettingsPage(Ui::SettingsWindow* form);

    void showBackupPath();
    void chooseBackupPath();
    void saveExitAndMailOptions();
    void restoreDatabase();
};
