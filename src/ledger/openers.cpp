#include "app/windowopeners.h"

void openLedgerLoginWindow() {}
