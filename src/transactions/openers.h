#pragma once
// The transaction windows for the member selected in the sidebar; without a
// selected member nothing opens. parent is the window they open over.
class QWidget;

void openConsumeWindow(QWidget* parent);
void openExchangeWindow(QWidget* parent);
void openRechargeWindow(QWidget* parent);
void openDayConsumptionWindow(QWidget* parent);
