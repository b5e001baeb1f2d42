#pragma once
// Steps shared by the card dialogs (loss report, replacement, editing,
// return), on the main window's database objects.
#include "members/memberstore.h"

class QObject;
class QWidget;

// Enter in an input box presses no button of the dialog: a card reader ends
// every number with Enter.
void turnOffAutoDefault(QWidget* dialog);

// A dialog's destructor runs this before its controls go: hiding the dialog
// moves the focus, and no handler or event filter of the half-destroyed
// window may run then.
void disconnectControls(QObject* window);
