/*
 * Opens each transaction dialog modally, on the stack, through one shared template that first
 * checks the front desk for a selected member. The day-consumption dialog is opened differently:
 * it takes its three texts from the selected row of today's list. Each dialog is destroyed when
 * its exec returns.
 */
#include "transactions/openers.h"

#include "services/frontdesk.h"
#include "transactions/consumewindow.h"
#include "transactions/dayconsumptionwindow.h"
#include "transactions/exchangewindow.h"
#include "transactions/rechargewindow.h"

#include <QAbstractItemView>

namespace {
// The dialog works on the selected member; without one nothing opens.
template <class W> void runForSelectedMember(FrontDesk& desk, QWidget* parent) {
    if (!desk.hasSelectedMember())
        return;
    W window(desk, parent);
    window.exec();
}
} // namespace

void openConsumeWindow(FrontDesk& desk, QWidget* parent) {
    runForSelectedMember<ConsumeWindow>(desk, parent);
}
void openExchangeWindow(FrontDesk& desk, QWidget* parent) {
    runForSelectedMember<ExchangeWindow>(desk, parent);
}
void openRechargeWindow(FrontDesk& desk, QWidget* parent) {
    runForSelectedMember<RechargeWindow>(desk, parent);
}
void openDayConsumptionWindow(QWidget* parent, QAbstractItemView* todaysList) {
    // A null view, or one without a selection model, opens nothing.
    const QItemSelectionModel* selection = todaysList ? todaysList->selectionModel() : nullptr;
    if (!selection || !selection->hasSelection())
        return;
    // The first selected index picks the row even when several cells are selected, and its
    // siblings supply the texts whatever column was clicked.
    const QModelIndex picked = selection->selectedIndexes().first();
    const auto column = [&](int c) { return picked.siblingAtColumn(c).data().toString(); };
    DayConsumptionWindow window(parent, {column(0), column(1), column(2)}, todaysList);
    window.exec();
}
