// The backup without a window: F7 and the exit copy the database to the
// backup path and say so in the popup for a moment.
#include "backoffice/backup/databasecopy.h"
#include "backoffice/busycursor.h"
#include "backoffice/mail/uploadstatuswindow.h"
#include "backoffice/openers.h"
#include "platform/seams.h"
#include "services/memberdatabase.h"
#include "services/settingsstore.h"

void quickBackup(QWidget* sidebar) {
    if (!settingExists(Settings::BackupPath)) {
        showMessage(QStringLiteral("您尚未设置数据库，请设置后备份！"), QStringLiteral("数据备份"));
        return;
    }
    const CopyOutcome outcome =
        whileBusy([] { return copyDatabaseFile(memberDatabaseFile(), readSetting(Settings::BackupPath)); });
    if (reportBackupFailure(outcome))
        return;
    UploadStatusWindow status(sidebar);
    status.showStatus(QStringLiteral("数据已备份到指定目录"));
    appClock().pause(1500);
    status.close();
}
