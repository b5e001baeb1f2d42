/*
 * Gives openHelpKeysWindow an empty body, so the call opens nothing.
 */
#include "app/windowopeners.h"

void openHelpKeysWindow(bool) {}
