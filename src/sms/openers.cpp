#include "app/windowopeners.h"

void openSmsPlatformWindow() {}
