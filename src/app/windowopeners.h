#pragma once
// How the front desk opens the windows of the other areas. Each area defines
// its own openers, so the sidebar needs to know nothing of their classes.

// Member records (src/members).
void openAddMemberWindow();
void openReturnCardWindow();
void openReportLossWindow();
void openReplaceCardWindow();
void openEditMemberWindow();
void openBirthdayQueryWindow();
void openAdminLoginWindow();
void openMemberCardInfoWindow();

// Transactions for the selected member (src/transactions).
void openConsumeWindow();
void openExchangeWindow();
void openRechargeWindow();
void openDayConsumptionWindow();

// Back office and data safety (src/backoffice).
void openBackOfficeWindow(); // modal; gives when it is closed
void openDatabaseBackupWindow();
void openMailUploadWindow();
void quickBackup();
void quickMailUpload();

// SMS platform (src/sms) and purchase ledger (src/ledger).
void openSmsPlatformWindow();
void openLedgerLoginWindow();

// Front desk (src/app).
void openHelpKeysWindow(bool modal);
