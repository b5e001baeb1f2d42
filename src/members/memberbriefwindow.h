#pragma once
// The card details of the birthday list's selected member, shown beside the
// birthday query while the pointer rests on its list.
#include "platform/formaccess.h"

#include <QWidget>

namespace Ui {
class MemberBriefWindow;
}

class MemberBriefWindow : public QWidget {
    Q_OBJECT
public:
    // A tool window of queryWindow, placed beside it when the pointer is
    // over sourceList.
    MemberBriefWindow(QWidget* queryWindow, QWidget* sourceList);
    ~MemberBriefWindow() override;

    void fillMemberBrief(const QString& cardNumber);

private:
    template <class> friend struct FormAccess;
    Ui::MemberBriefWindow* ui;
};
