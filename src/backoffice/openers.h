#pragma once
// The back office and the keeping of the data safe, as the front desk opens them.
class QWidget;

// Modal; gives when the back office is closed.
void openBackOfficeWindow();
// Modeless child of parent; a second call raises the open one.
void openSettingsWindow(QWidget* parent);
void openDatabaseBackupWindow(QWidget* parent);
void openMailUploadWindow(QWidget* parent);
// Without a window of their own; sidebar places their status popup.
void quickBackup(QWidget* sidebar);
void quickMailUpload(QWidget* sidebar);
