#pragma once
// Blocks a card number as lost, lists the lost numbers and lifts a report.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

class CardListModel;
class QMenu;
class QPoint;

namespace Ui {
class ReportLossWindow;
}

class ReportLossWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit ReportLossWindow(QWidget* parent = nullptr);
    ~ReportLossWindow() override;

    void loadLostCards();
    void reportCardLost();
    void cancelCardLoss();
    // Right click on the list: the menu "挂失记录" for the selected row.
    void showLossRecordMenu(const QPoint& pos);
    QMenu* lossRecordMenu() const { return m_menu; }

private:
    template <class> friend struct FormAccess;
    Ui::ReportLossWindow* ui;

    void showReadFailure();

    CardListModel* m_lost = nullptr;
    QMenu* m_menu = nullptr;
};
