#pragma once
// The card and personal data of the member selected in the sidebar's list,
// a snapshot taken when the window opens.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

class FrontDesk;

namespace Ui {
class MemberCardInfoWindow;
}

class MemberCardInfoWindow : public FixedDialog {
    Q_OBJECT
public:
    // The member selected at desk. sourceList: the list the member was
    // picked from; the window goes beside the sidebar when the pointer is
    // over it. It is also the parent.
    explicit MemberCardInfoWindow(FrontDesk& desk, QWidget* sourceList = nullptr);
    ~MemberCardInfoWindow() override;

    // False, after the database message, when the card cannot be read.
    bool showMemberCard(const QString& cardNumber);
    // Whether the window holds the member's card (else it is not shown).
    bool hasCard() const { return m_hasCard; }

private:
    template <class> friend struct FormAccess;
    Ui::MemberCardInfoWindow* ui;

    bool m_hasCard = false;
};
