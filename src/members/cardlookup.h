#pragma once
// Steps shared by the card dialogs (loss report, replacement, editing,
// return), on the main window's database objects.
#include <QString>

class QObject;
class QWidget;

// The lost-card rule: a number is lost while guashihuiyuan holds it.
bool isLostCardNumber(const QString& number);
// A member row holds this card number.
bool isIssuedCardNumber(const QString& number);

// Enter in an input box presses no button of the dialog: a card reader ends
// every number with Enter.
void turnOffAutoDefault(QWidget* dialog);

// A dialog's destructor runs this before its controls go: hiding the dialog
// moves the focus, and no handler or event filter of the half-destroyed
// window may run then.
void disconnectControls(QObject* window);
