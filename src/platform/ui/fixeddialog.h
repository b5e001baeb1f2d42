#pragma once
// A dialog of one Designer form shown at its designed size, and the small
// control helpers the dialogs share.
#include <QDialog>

#include <functional>

// Owns the form: sets it up, fixes the size and deletes it on destruction,
// after disconnecting the controls (hiding the dialog during destruction
// moves the focus, and no handler or event filter of the half-destroyed
// window may run then).
class FixedDialog : public QDialog {
    Q_OBJECT
protected:
    explicit FixedDialog(QWidget* parent = nullptr) : QDialog(parent) {}
    ~FixedDialog() override;

    template <class Form> void setUpForm(Form* form) {
        form->setupUi(this);
        setFixedSize(size());
        m_deleteForm = [form] { delete form; };
    }

private:
    std::function<void()> m_deleteForm;
};

// Every connection from a child to window and every event filter window
// installed on a child go.
void disconnectControls(QObject* window);

// Enter in an input box presses no button of the dialog: a card reader ends
// every number with Enter.
void turnOffAutoDefault(QWidget* dialog);

// Labels show database text as it is.
void showPlainText(QWidget* window);

// Disabled with the grey background RGB (236, 236, 236), or back to normal.
void setGreyed(QWidget* widget, bool greyed);
