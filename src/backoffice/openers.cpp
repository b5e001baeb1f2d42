/*
 * Opens the back office's windows. The back office and backup windows run modally on the stack
 * until closed. Settings and mail upload each keep a static QPointer, which goes null once the
 * window deletes itself on close, so a second call raises the open window. The ledger opener is a
 * function pointer and does nothing while null.
 */
#include "backoffice/openers.h"

#include "backoffice/backofficewindow.h"
#include "backoffice/backup/databasebackupwindow.h"
#include "backoffice/mail/mailuploadwindow.h"
#include "backoffice/settings/settingswindow.h"
#include "platform/ui/modeless.h"

void openBackOfficeWindow(FrontDesk& desk) {
    BackOfficeWindow window(desk);
    window.exec();
}

void openSettingsWindow(QWidget* parent) {
    static QPointer<SettingsWindow> open;
    showModeless(open, parent);
}

void openDatabaseBackupWindow(QWidget* parent) {
    DatabaseBackupWindow window(parent);
    window.exec();
}

void openMailUploadWindow(QWidget* parent) {
    static QPointer<MailUploadWindow> open;
    showModeless(open, parent);
}

namespace {
void (*g_ledgerOpener)(QWidget*) = nullptr;
}

void setPurchaseLedgerOpener(void (*opener)(QWidget* parent)) {
    g_ledgerOpener = opener;
}

void openPurchaseLedgerFromBackOffice(QWidget* backOffice) {
    if (g_ledgerOpener)
        g_ledgerOpener(backOffice);
}
