#include "transactions/openers.h"

#include "app/services/frontdesk.h"
#include "transactions/consumewindow.h"
#include "transactions/exchangewindow.h"
#include "transactions/rechargewindow.h"

namespace {
// The dialog works on the selected member; without one nothing opens.
template <class W> void runForSelectedMember(QWidget* parent) {
    FrontDesk* desk = frontDesk();
    if (!desk || !desk->hasSelectedMember())
        return;
    W window(parent);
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
void openDayConsumptionWindow(QWidget*) {}
