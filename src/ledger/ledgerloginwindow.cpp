/*
 * Reuses the password gate, which opens the purchase ledger window once passed.
 */
#include "ledger/ledgerloginwindow.h"

#include "ledger/openers.h"

LedgerLoginWindow::LedgerLoginWindow(QWidget* parent)
    : PasswordGateWindow(parent, QStringLiteral("透明标签3"), QStringLiteral("登陆进货账本"),
                         openPurchaseLedgerWindow) {}
