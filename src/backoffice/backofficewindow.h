#pragma once
// The super administrator's window: the member grid with its search and
// totals, and the consumption, exchange and recharge statistics. It hides the
// front desk for the rest of the run; closing it ends the program at once.
#include "platform/formaccess.h"

#include <QDialog>

namespace Ui {
class BackOfficeWindow;
}

class FrontDesk;
class MemberGridPage;
class StatisticsPage;

class BackOfficeWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { MemberPage = 0, ConsumptionPage = 1, ExchangePage = 2, RechargePage = 3 };

    explicit BackOfficeWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~BackOfficeWindow() override;

    // Every member in stored order, then the totals row and the total labels.
    void loadMemberGrid();
    void changePage(int index);
    void openAboutWindow();
    void openHelp();

    MemberGridPage* memberGridPage() const { return m_members; }
    StatisticsPage* statisticsPage(Page page) const; // null for the member page

    // However it is closed, the run ends.
    void done(int result) override;

protected:
    // Esc would close the dialog, and with it the program.
    void keyPressEvent(QKeyEvent* event) override;

private:
    template <class> friend struct FormAccess;
    Ui::BackOfficeWindow* ui;

    void connectMenus();

    MemberGridPage* m_members = nullptr;
    StatisticsPage* m_consumption = nullptr;
    StatisticsPage* m_exchange = nullptr;
    StatisticsPage* m_recharge = nullptr;
};
