#pragma once
// Small pieces the three transaction dialogs share: their kinds of message
// box, the catalogue lists and how a box is left.
#include "platform/seams.h"

#include <QString>

#include <functional>

class DatabaseHandle;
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

// Fills box with one item per row of a catalogue query through the main
// window's 外部数据库1, in the query's order, and chooses none; shows the
// connection failure when the database cannot be opened.
void fillFromCatalogue(QComboBox* box, const QString& sql,
                       const std::function<QString(DatabaseHandle& db, int set)>& itemText);

// Focus taken by another window (a message box, a combo's own popup) is no
// leaving of the box by the operator.
bool leftByTheOperator(const QFocusEvent* event);
