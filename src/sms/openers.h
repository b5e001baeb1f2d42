#pragma once
// The SMS mass-sending platform, as the front desk opens it.
class FrontDesk;
class QWidget;

// Its birthday filter takes today's lunar date from desk.
void openSmsPlatformWindow(FrontDesk& desk, QWidget* parent);
