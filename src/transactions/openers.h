#pragma once
// The transaction windows for the member selected at the front desk;
// without a selected member nothing opens. parent is the window they open
// over.
class FrontDesk;
class QAbstractItemView;
class QWidget;

void openConsumeWindow(FrontDesk& desk, QWidget* parent);
void openExchangeWindow(FrontDesk& desk, QWidget* parent);
void openRechargeWindow(FrontDesk& desk, QWidget* parent);
// Modal: what the member of the selected row of today's consumers (name,
// card number, card type in columns 0 to 2) bought today. Without a
// selected row nothing opens.
void openDayConsumptionWindow(QWidget* parent, QAbstractItemView* todaysList);
