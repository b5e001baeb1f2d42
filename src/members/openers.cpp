/*
 * Opens each member window in one of three ways: modal windows are built on the stack by runModal
 * and run until they close inside exec, the log viewer and the password recovery go through
 * showNewModeless, and the birthday reminder is created on the heap under parent and left to show
 * its greeting. Functions that take a desk hand it on to the window's constructor.
 */
#include "members/openers.h"

#include "members/addmemberwindow.h"
#include "members/adminloginwindow.h"
#include "members/birthdayquerywindow.h"
#include "members/birthdayreminderwindow.h"
#include "members/editmemberwindow.h"
#include "members/membercardinfowindow.h"
#include "members/operationlogwindow.h"
#include "members/passwordrecoverywindow.h"
#include "members/replacecardwindow.h"
#include "members/reportlosswindow.h"
#include "members/returncardwindow.h"
#include "platform/ui/modeless.h"
#include "services/installation.h"

namespace {
// A stack window is destroyed when exec returns, so nothing it holds outlives the call.
template <class W> void runModal(QWidget* parent) {
    W window(parent);
    window.exec();
}
template <class W> void runModal(FrontDesk& desk, QWidget* parent) {
    W window(desk, parent);
    window.exec();
}
} // namespace

void openAddMemberWindow(FrontDesk& desk, QWidget* parent) {
    runModal<AddMemberWindow>(desk, parent);
}
void openReturnCardWindow(FrontDesk& desk, QWidget* parent) {
    runModal<ReturnCardWindow>(desk, parent);
}
void openReportLossWindow(QWidget* parent) {
    runModal<ReportLossWindow>(parent);
}
void openReplaceCardWindow(FrontDesk& desk, QWidget* parent) {
    runModal<ReplaceCardWindow>(desk, parent);
}
void openEditMemberWindow(FrontDesk& desk, QWidget* parent) {
    runModal<EditMemberWindow>(desk, parent);
}
void openBirthdayQueryWindow(FrontDesk& desk, QWidget* parent) {
    showBirthdayQueryWindow(desk, parent, true);
}
void openBirthdayReminderWindow(FrontDesk& desk, QWidget* parent) {
    // No pointer is kept here; with parent given, Qt deletes the reminder along with parent at the
    // latest.
    auto* reminder = new BirthdayReminderWindow(desk, parent);
    // Beside the program, never in the current directory (anyone's folder).
    reminder->showGreeting(QStringLiteral("您的会员要过生日了"),
                           programPath(QStringLiteral("tx flash/sr.swf")));
}
void openAdminLoginWindow(QWidget* parent) {
    runModal<AdminLoginWindow>(parent);
}
void openOperationLogWindow(QWidget* parent) {
    showNewModeless<OperationLogWindow>(parent);
}
void openMemberCardInfoWindow(FrontDesk& desk, QWidget* parent) {
    // A card info window without a card is destroyed unshown.
    MemberCardInfoWindow window(desk, parent);
    if (window.hasCard())
        window.exec();
}
void openPasswordRecoveryWindow(QWidget* parent) {
    showNewModeless<PasswordRecoveryWindow>(parent);
}
