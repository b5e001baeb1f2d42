#include "app/windowopeners.h"

void openAddMemberWindow() {}
void openReturnCardWindow() {}
void openReportLossWindow() {}
void openReplaceCardWindow() {}
void openEditMemberWindow() {}
void openBirthdayQueryWindow() {}
void openAdminLoginWindow() {}
void openMemberCardInfoWindow() {}
