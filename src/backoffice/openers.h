#pragma once
// The back office and the keeping of the data safe, as the front desk opens them.
class FrontDesk;
class QWidget;

// Modal; gives when the back office is closed. It takes desk's sidebar's place.
void openBackOfficeWindow(FrontDesk& desk);
// Modeless child of parent; a second call raises the open one.
void openSettingsWindow(QWidget* parent);
void openDatabaseBackupWindow(QWidget* parent);
void openMailUploadWindow(QWidget* parent);
// Without a window of their own; sidebar places their status popup.
void quickBackup(QWidget* sidebar);
void quickMailUpload(QWidget* sidebar);

// The menu item 账本 -> 进货账本 opens the purchase ledger, a feature built
// on the back office: the program installs its opener here. The back office
// passes itself as the ledger's owner.
void setPurchaseLedgerOpener(void (*opener)(QWidget* parent));
void openPurchaseLedgerFromBackOffice(QWidget* backOffice);
