#pragma once
// Small control set-ups the ledger's windows share.
#include <functional>

class QDate;
class QDateEdit;
class QLineEdit;

// An amount box: digits and at most one decimal point.
void setDecimalInput(QLineEdit* box);
// A date box that opens on today with a calendar to pick from. picked runs
// on every change of its date and on every day clicked in the calendar,
// also the day it already shows.
void setUpDateBox(QDateEdit* box, const std::function<void(const QDate&)>& picked = {});
