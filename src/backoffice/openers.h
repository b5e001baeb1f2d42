#pragma once
// The back office and the keeping of the data safe, as the front desk opens them.
class QWidget;

// Modal; gives when the back office is closed.
void openBackOfficeWindow();
void openDatabaseBackupWindow(QWidget* parent);
void openMailUploadWindow(QWidget* parent);
void quickBackup();
void quickMailUpload();
