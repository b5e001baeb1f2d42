#include "app/windowopeners.h"

void openConsumeWindow() {}
void openExchangeWindow() {}
void openRechargeWindow() {}
void openDayConsumptionWindow() {}
