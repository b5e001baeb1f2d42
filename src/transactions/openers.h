#pragma once
// The transaction windows for the member selected in the sidebar; without a
// selected member nothing opens. parent is the window they open over.
class QAbstractItemView;
class QWidget;

void openConsumeWindow(QWidget* parent);
void openExchangeWindow(QWidget* parent);
void openRechargeWindow(QWidget* parent);
// Modal: what the member of the selected row of today's consumers (name,
// card number, card type in columns 0 to 2) bought today. Without a
// selected row nothing opens.
void openDayConsumptionWindow(QWidget* parent, QAbstractItemView* todaysList);
