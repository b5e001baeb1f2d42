#pragma once
// The SMS mass-sending platform, as the front desk opens it.
class QWidget;

void openSmsPlatformWindow(QWidget* parent);
