#pragma once
// One member on one grid: the card details as the member grid shows them,
// every consumption record with its total and, but for a count card, every
// gift exchange with its total. Built once when it opens; it only prints
// and exports.
#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <QString>

#include <memory>

class GridControl;
class HistoryRows;

namespace Ui {
class MemberHistoryWindow;
}

class MemberHistoryWindow : public FixedDialog {
    Q_OBJECT
public:
    // The member is the current row of memberGrid, the back office's member grid.
    explicit MemberHistoryWindow(const GridControl& memberGrid, QWidget* parent = nullptr);
    ~MemberHistoryWindow() override;

    // The details block, rows 0 to 7, from the member grid's current row.
    void showMemberDetails(const GridControl& memberGrid);
    // The records under the block and the four labels.
    void loadMemberHistoryRecords();

private:
    template <class> friend struct FormAccess;
    Ui::MemberHistoryWindow* ui;

    // What a part's totals row shows: the number of its records and their
    // total with its unit.
    struct PartTotals {
        int count = 0;
        QString total;
    };
    // Appends the member's records of one part, read through rows, with
    // its totals row; gives what that row shows (no totals row, and a count
    // of 0, when there is none).
    PartTotals appendRecords(const std::shared_ptr<HistoryRows>& rows, bool exchanges, const QString& unit);

    // The member's card number, as the block shows it; the hidden label
    // only echoes it.
    QString m_cardNumber;
    bool m_countCard = false;
};

// Modal over parent for the current row of the member grid; the header row
// is no member and opens nothing.
void openMemberHistoryWindow(const GridControl& memberGrid, QWidget* parent);
