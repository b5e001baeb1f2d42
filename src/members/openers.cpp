#include "members/openers.h"

#include "members/addmemberwindow.h"
#include "members/editmemberwindow.h"
#include "members/replacecardwindow.h"
#include "members/reportlosswindow.h"
#include "members/returncardwindow.h"

namespace {
template <class W> void runModal(QWidget* parent) {
    W window(parent);
    window.exec();
}
} // namespace

void openAddMemberWindow(QWidget* parent) {
    runModal<AddMemberWindow>(parent);
}
void openReturnCardWindow(QWidget* parent) {
    runModal<ReturnCardWindow>(parent);
}
void openReportLossWindow(QWidget* parent) {
    runModal<ReportLossWindow>(parent);
}
void openReplaceCardWindow(QWidget* parent) {
    runModal<ReplaceCardWindow>(parent);
}
void openEditMemberWindow(QWidget* parent) {
    runModal<EditMemberWindow>(parent);
}
void openBirthdayQueryWindow(QWidget*) {}
void openAdminLoginWindow(QWidget*) {}
void openMemberCardInfoWindow(QWidget*) {}
void openPasswordRecoveryWindow(QWidget*) {}
