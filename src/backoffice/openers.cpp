#include "app/windowopeners.h"

#include "backoffice/backofficewindow.h"

void openBackOfficeWindow() {
    BackOfficeWindow window;
    window.exec();
}

void openDatabaseBackupWindow() {}
void openMailUploadWindow() {}
void quickBackup() {}
void quickMailUpload() {}
