#pragma once
// Small pieces the three transaction dialogs share: their kinds of message
// box, the catalogue lists and how a box is left.
#include "platform/seams.h"

#include <QString>

#include <QStringList>

#include <optional>

class QComboBox;
class QDialog;
class QFocusEvent;
class QWidget;

// One OK button with the exclamation icon.
void warnBox(const QString& text, const QString& title);
// A refusal shown with OK and Cancel; it stands whichever is pressed.
void refuseBox(const QString& text, const QString& title);
// OK and Cancel; true only for OK.
bool askBox(const QString& text, const QString& title, MsgIcon icon);
// "数据库连接失败": a plain OK box with no title of its own, not topmost.
void showDatabaseFailure();
// "忘记密码": the dialog closes and the password recovery opens beside the main window.
void closeForPasswordRecovery(QDialog* dialog);

// Fills box with the items of a catalogue (cardreads.h), in their order, and
// chooses none; shows the connection failure when they could not be read.
// Gives the items the box now holds (none after a failure).
QStringList fillFromCatalogue(QComboBox* box, const std::optional<QStringList>& items);

// The password typed for a stored-value card against the stored one,
// exactly (case and blanks count). Shows the refusal and gives false for an
// empty box, a member gone from the table and a wrong password.
bool checkCardPassword(const QString& cardNumber, const QString& typed);

// Focus taken by another window (a message box, a combo's own popup) is no
// leaving of the box by the operator.
bool leftByTheOperator(const QFocusEvent* event);
