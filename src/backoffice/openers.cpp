#include "backoffice/openers.h"

#include "backoffice/backofficewindow.h"
#include "backoffice/backup/databasebackupwindow.h"
#include "backoffice/mail/mailuploadwindow.h"
#include "backoffice/settings/settingswindow.h"

#include <QPointer>

void openBackOfficeWindow() {
    BackOfficeWindow window;
    window.exec();
}

void openSettingsWindow(QWidget* parent) {
    static QPointer<SettingsWindow> open;
    if (!open) {
        open = new SettingsWindow(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

void openDatabaseBackupWindow(QWidget* parent) {
    DatabaseBackupWindow window(parent);
    window.exec();
}

void openMailUploadWindow(QWidget* parent) {
    static QPointer<MailUploadWindow> open;
    if (!open) {
        open = new MailUploadWindow(parent);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}
