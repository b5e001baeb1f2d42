#include "app/windowopeners.h"

#include "app/mainwindow.h"
#include "transactions/consumewindow.h"

void openConsumeWindow() {
    MainWindow* main = mainWindow();
    // The dialog works on the selected member; without one nothing opens.
    if (!main || main->selectedMemberRow() < 0)
        return;
    ConsumeWindow window(main);
    window.exec();
}

void openExchangeWindow() {}
void openRechargeWindow() {}
void openDayConsumptionWindow() {}
