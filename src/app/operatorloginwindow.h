#pragma once
// Every run begins here: pick an operator, type the password.
#include "platform/formaccess.h"

#include <QDialog>

namespace Ui {
class OperatorLoginWindow;
}

class OperatorLoginWindow : public QDialog {
    Q_OBJECT
public:
    enum Outcome { Cancelled, FrontDesk, BackOffice, DatabaseFailed };

    explicit OperatorLoginWindow(QWidget* parent = nullptr);
    ~OperatorLoginWindow() override;

    // Opens the database and lists the operators; false (after its message)
    // when the database does not open.
    bool loadOperatorList();
    void pickOperator(int index);
    void loginOperator();
    Outcome outcome() const { return m_outcome; }
    QString loggedInOperator() const { return m_operator; }

protected:
    void reject() override;

private:
    template <class> friend struct FormAccess;
    Ui::OperatorLoginWindow* ui;

    QString m_expectedHash;
    QString m_operator;
    Outcome m_outcome = Cancelled;
};
