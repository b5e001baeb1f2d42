#pragma once
// The windows of the member records, as the sidebar, the hotkeys and the
// other areas open them. parent is the window they open over; desk is the
// front desk whose operator, selection and sidebar the window works with.
class FrontDesk;
class QWidget;

void openAddMemberWindow(FrontDesk& desk, QWidget* parent);
void openReturnCardWindow(FrontDesk& desk, QWidget* parent);
void openReportLossWindow(QWidget* parent);
void openReplaceCardWindow(FrontDesk& desk, QWidget* parent);
void openEditMemberWindow(FrontDesk& desk, QWidget* parent);
void openBirthdayQueryWindow(FrontDesk& desk, QWidget* parent);
void openAdminLoginWindow(QWidget* parent);
// The operation-log viewer, not modal; the administrator's gate opens it.
// parent must outlive the viewer: the window the gate was opened over, not
// the gate itself.
void openOperationLogWindow(QWidget* parent);
// The selected member's card details, modal. parent is the list the member
// was picked from: the window goes beside the sidebar while the pointer is
// over that list.
void openMemberCardInfoWindow(FrontDesk& desk, QWidget* parent);
// The card password recovery, opened non-modally.
void openPasswordRecoveryWindow(QWidget* parent);
// The start-up birthday reminder in the screen's bottom right corner, not
// modal; its movie comes from the program directory.
void openBirthdayReminderWindow(FrontDesk& desk, QWidget* parent);
