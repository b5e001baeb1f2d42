#pragma once
// The recipients part: the contact list, its filters and the numbers box.
// The numbers are kept as the GBK bytes they were appended as; the box only
// shows them.
#include "platform/rowkeys.h"
#include "sms/smsparts.h"

#include <QByteArray>
#include <QObject>

#include <optional>
#include <vector>

class ContactListModel;
class FrontDesk;
class QModelIndex;
class QWidget;

class SmsRecipients : public QObject {
    Q_OBJECT
public:
    // Works on the window's form; window is the owner. Today's lunar date
    // of the birthday filter comes from desk.
    SmsRecipients(Ui::SmsPlatformWindow& form, FrontDesk& desk, QWidget* window);

    // The numbers text as it is sent, and how many numbers it counts.
    const QByteArray& numbers() const { return m_numbers; }
    int numberCount() const { return m_count; }
    void setNumbers(const QByteArray& numbers);
    void loadContactList();

Q_SIGNALS:
    // The count of the numbers, each time the numbers are set.
    void countChanged(int count);

private:
    bool showContacts(std::optional<RowKeys> keys);
    void showMemberCount(int members);
    void updateSelectedCount();
    void appendNumbers(const QByteArray& more) { setNumbers(m_numbers + more); }
    void allMembersClicked(bool ticked);
    void birthdayMembersClicked(bool ticked);
    void landlineMembersClicked(bool ticked);
    void contactActivated(const QModelIndex& index);
    void addTypedNumber();
    void importNumbers();
    void reselect();
    void saveNumbersClicked(bool ticked);
    void exportContactList();

    Ui::SmsPlatformWindow& ui;
    FrontDesk& m_desk;
    ContactListModel* m_contacts = nullptr;
    QByteArray m_numbers;
    int m_count = 0;
};
