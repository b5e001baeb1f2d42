#include "app/windowopeners.h"

#include "app/mainwindow.h"
#include "members/addmemberwindow.h"
#include "members/editmemberwindow.h"
#include "members/replacecardwindow.h"
#include "members/reportlosswindow.h"
#include "members/returncardwindow.h"

void openAddMemberWindow() {
    AddMemberWindow window(mainWindow());
    window.exec();
}
void openReturnCardWindow() {
    ReturnCardWindow window(mainWindow());
    window.exec();
}
void openReportLossWindow() {
    ReportLossWindow window(mainWindow());
    window.exec();
}
void openReplaceCardWindow() {
    ReplaceCardWindow window(mainWindow());
    window.exec();
}
void openEditMemberWindow() {
    EditMemberWindow window(mainWindow());
    window.exec();
}
void openBirthdayQueryWindow() {}
void openAdminLoginWindow() {}
void openMemberCardInfoWindow() {}
