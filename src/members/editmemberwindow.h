#pragma once
// Changes the personal data of an issued card; number, type, balances and
// password stay as they are.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

struct BirthdayLists;
class FrontDesk;

namespace Ui {
class EditMemberWindow;
}

class EditMemberWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit EditMemberWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~EditMemberWindow() override;

    void loadCardNumbers();
    // Fills the window from the card the pick box names (picked or typed).
    void lookUpMember();
    void pickMember();
    void typeMember();
    void saveMember();
    void showBirthdayLists();
    void composeBirthday(bool lunar);

private:
    template <class> friend struct FormAccess;
    Ui::EditMemberWindow* ui;

    BirthdayLists birthdayLists() const;
    void setPickedMember(const QString& id);
    void setLookedUpNumber(const QString& number);
    void clearMemberFields();
    void markLostCard(const QString& remark);
    void showLookupFailure();
    void emptyWindow();
    bool writeMember();

    FrontDesk& m_desk;
    // The row ID of the member the last lookup found; empty when none is picked.
    QString m_pickedId;
    // The text the last lookup was made with, which a save writes as the card
    // number; empty after a save.
    QString m_lookedUpNumber;
    QString m_typedLookup; // the text of the last lookup by typing; null after a pick
};
