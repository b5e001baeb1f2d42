#include "backoffice/openers.h"

#include "backoffice/backofficewindow.h"

void openBackOfficeWindow() {
    BackOfficeWindow window;
    window.exec();
}

void openDatabaseBackupWindow(QWidget*) {}
void openMailUploadWindow(QWidget*) {}
void quickBackup() {}
void quickMailUpload() {}
