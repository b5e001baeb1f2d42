#include "app/windowopeners.h"

#include "app/mainwindow.h"
#include "transactions/consumewindow.h"
#include "transactions/exchangewindow.h"
#include "transactions/rechargewindow.h"

void openConsumeWindow() {
    MainWindow* main = mainWindow();
    // The dialog works on the selected member; without one nothing opens.
    if (!main || main->selectedMemberRow() < 0)
        return;
    ConsumeWindow window(main);
    window.exec();
}

void openExchangeWindow() {
    MainWindow* main = mainWindow();
    if (!main || main->selectedMemberRow() < 0)
        return;
    ExchangeWindow window(main);
    window.exec();
}

void openRechargeWindow() {
    MainWindow* main = mainWindow();
    if (!main || main->selectedMemberRow() < 0)
        return;
    RechargeWindow window(main);
    window.exec();
}
void openDayConsumptionWindow() {}
