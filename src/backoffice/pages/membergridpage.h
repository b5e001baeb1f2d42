#pragma once
// The back office's member page: every member with the totals of their
// points, uses and money, and the search by card number, mnemonic or phone.
#include "platform/ui/gridpage.h"

class FrontDesk;
class QComboBox;
class QLineEdit;

struct MemberGridControls : GridPageControls {
    QComboBox* searchMode = nullptr;
    QLineEdit* searchText = nullptr;
    QPushButton* search = nullptr;
    QPushButton* reload = nullptr;
};

class MemberGridPage : public GridPage {
    Q_OBJECT
public:
    // Reads desk's connection, connecting its database again at every load.
    MemberGridPage(MemberGridControls controls, FrontDesk& desk, QWidget* window);

    // Every member in stored order, then the totals row and the total labels.
    void loadMemberGrid();
    // The members whose card number, mnemonic or phone is the typed text.
    void searchMemberGrid();

private:
    MemberGridControls m_controls;
    FrontDesk& m_desk;
};
