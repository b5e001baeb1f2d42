#pragma once
// Takes back a points card: the member and its records are deleted for good.
#include "platform/formaccess.h"
#include "platform/rowkeys.h"
#include "platform/ui/fixeddialog.h"

#include <optional>
#include <vector>

class CardListModel;
class FrontDesk;
class QMenu;
class QPoint;

namespace Ui {
class ReturnCardWindow;
}

class ReturnCardWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit ReturnCardWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~ReturnCardWindow() override;

    void loadPointsCardMembers();
    void searchReturnCandidates();
    void returnCard();
    // Right click on the list: the menu "退卡记录" for the selected row.
    void showReturnRecordMenu(const QPoint& pos);
    QMenu* returnRecordMenu() const { return m_menu; }

    // Closing the window, by "取消" or its close box, brings the main list up to date.
    void done(int result) override;

private:
    template <class> friend struct FormAccess;
    Ui::ReturnCardWindow* ui;

    // False (the list emptied, the failure shown) when the rows could not be read.
    bool listMembers(RowKeys keys);
    void showReadFailure();

    FrontDesk& m_desk;
    CardListModel* m_members = nullptr;
    // The points-card members the window listed at the last load, as its label shows.
    std::optional<size_t> m_pointsCardMembers;
    // Set once the search box was refused for want of members; the box is greyed.
    bool m_searchRefused = false;
    QMenu* m_menu = nullptr;
};
