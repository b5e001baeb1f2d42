#include "transactions/openers.h"

#include "transactions/cardselection.h"
#include "transactions/consumewindow.h"
#include "transactions/dayconsumptionwindow.h"
#include "transactions/exchangewindow.h"
#include "transactions/rechargewindow.h"

#include <QAbstractItemView>

namespace {
// The dialog works on the selected member; without one nothing opens.
template <class W> void runForSelectedMember(QWidget* parent) {
    const CardSelection selection = sidebarSelection();
    if (!selection())
        return;
    W window(parent, selection);
    window.exec();
}
} // namespace

void openConsumeWindow(QWidget* parent) {
    runForSelectedMember<ConsumeWindow>(parent);
}
void openExchangeWindow(QWidget* parent) {
    runForSelectedMember<ExchangeWindow>(parent);
}
void openRechargeWindow(QWidget* parent) {
    runForSelectedMember<RechargeWindow>(parent);
}
void openDayConsumptionWindow(QWidget* parent, QAbstractItemView* todaysList) {
    const QItemSelectionModel* selection = todaysList ? todaysList->selectionModel() : nullptr;
    if (!selection || !selection->hasSelection())
        return;
    const QModelIndex picked = selection->selectedIndexes().first();
    const auto column = [&](int c) { return picked.siblingAtColumn(c).data().toString(); };
    DayConsumptionWindow window(parent, {column(0), column(1), column(2)}, todaysList);
    window.exec();
}
