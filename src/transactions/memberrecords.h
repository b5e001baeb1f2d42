#pragma once
// The lower half that the consumption and exchange dialogs share: the member's
// consumption records or, on request, exchange records, with their count and
// total. The view keeps what the toggle's next press lists; the toggle's
// caption is written from that and names it.
#include "transactions/membersnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QGroupBox;
class QPushButton;
class RecordList;
class RecordStatusBar;

// The records the view lists.
enum class MemberRecordKind { Consumptions, Exchanges };

// Columns of a row of the list.
enum RecordColumn { TimeColumn = 0, ValueColumn = 1, TextColumn = 2, IdColumn = 3, BonusColumn = 4 };

struct MemberRecordView {
    QPushButton* toggle = nullptr;
    RecordList* list = nullptr;
    QGroupBox* group = nullptr;
    RecordStatusBar* status = nullptr;
    // Decimals of the totals: money (uses of a count card always show none)
    // and exchanged points.
    int moneyDecimals = 2;
    int pointsDecimals = 1;
    // What the toggle's next press lists: "查看兑换信息" names the exchange
    // records, "查看消费信息" the consumption records. The forms open with
    // "查看兑换信息".
    MemberRecordKind next = MemberRecordKind::Exchanges;
};

// Sets what the toggle's next press lists and writes its caption.
void setNextRecords(MemberRecordView& view, MemberRecordKind next);

// The view of a dialog whose form names its parts as the consumption and
// exchange dialogs do.
template <class Form> MemberRecordView memberRecordViewOf(Form* ui, int moneyDecimals, int pointsDecimals) {
    MemberRecordView v;
    v.toggle = ui->按钮查看兑换信息;
    v.list = ui->超级列表框1;
    v.group = ui->分组框3;
    v.status = ui->状态条1;
    v.moneyDecimals = moneyDecimals;
    v.pointsDecimals = pointsDecimals;
    // The forms' toggle already reads "查看兑换信息", which names v.next.
    return v;
}

// Five columns: time, amount or points, goods or gift, and the hidden ID and
// bonus-points text.
void setUpMemberRecordList(RecordList* list);

// The toggle: lists what its next press lists; once listed, the next press
// lists the other records. A list that could not be read leaves it as it was.
void showMemberRecords(MemberRecordView& view, const MemberSnapshot& member);
// Fills the list with one row per record read. Records that could not be
// read leave the list empty (never a blank row shown as a record), show
// showFailure and give false.
bool listRecords(RecordList* list, const std::optional<QList<QStringList>>& rows,
                 const std::function<void()>& showFailure);

// The list shows exchange records.
bool showsExchangeRecords(const MemberRecordView& view);
