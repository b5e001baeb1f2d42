#pragma once
// The card details of the birthday list's selected member, shown beside the
// birthday query while the pointer rests on its list.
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

    Ui::MemberBriefWindow* ui;
};
