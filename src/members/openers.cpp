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
#include "services/installation.h"
#include "ui_birthdayreminderwindow.h"

namespace {
template <class W> void runModal(QWidget* parent) {
    W window(parent);
    window.exec();
}
// Not modal: the window lives until its user closes it.
template <class W> void showModeless(QWidget* parent) {
    auto* window = new W(parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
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
void openBirthdayQueryWindow(QWidget* parent) {
    showBirthdayQueryWindow(parent, true);
}
void openBirthdayReminderWindow(QWidget* parent) {
    auto* reminder = new BirthdayReminderWindow(parent);
    reminder->ui->标签1->setText(QStringLiteral("您的会员要过生日了"));
    reminder->show();
    // Beside the program, never in the current directory (anyone's folder).
    reminder->ui->Flash播放器->loadMovie(programPath(QStringLiteral("tx flash/sr.swf")));
}
void openAdminLoginWindow(QWidget* parent) {
    runModal<AdminLoginWindow>(parent);
}
void openOperationLogWindow(QWidget* parent) {
    showModeless<OperationLogWindow>(parent);
}
void openMemberCardInfoWindow(QWidget* parent) {
    MemberCardInfoWindow window(parent);
    if (window.hasCard())
        window.exec();
}
void openPasswordRecoveryWindow(QWidget* parent) {
    showModeless<PasswordRecoveryWindow>(parent);
}
