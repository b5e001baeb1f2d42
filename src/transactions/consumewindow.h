#pragma once
// The consumption dialog: what a member spends at the counter, for all three
// card types, with the member panel, the SMS notice and its preview.
#include "transactions/memberrecords.h"
#include "transactions/membersnapshot.h"
#include "transactions/memberwrites.h"

#include "platform/ui/fixeddialog.h"

#include <optional>

namespace Ui {
class ConsumeWindow;
}

class QMenu;
struct TransactionNotice;

class ConsumeWindow : public FixedDialog {
    Q_OBJECT
public:
    // The member is the main window's selected row at this moment.
    explicit ConsumeWindow(QWidget* parent = nullptr);
    ~ConsumeWindow() override;

    // Snapshot, member panel and the layout for the card type.
    void loadMemberSnapshot();
    const MemberSnapshot& snapshot() const { return m_member; }

    // Handlers of the window's events.
    void chooseGoods(int index);
    void chooseDiscount(int index);
    void noteAmount(); // the amount box lost the focus
    void noteBonus();  // the bonus box lost the focus
    void confirmConsumption();
    void forgetPassword();
    void previewConsumeNotice();
    // The lower half: the toggle between consumption and exchange records,
    // and the undo ("退货") of the selected consumption record.
    void showMemberRecords();
    void undoConsumption();

    // The notice text for the member's card type from the inputs as they stand.
    std::optional<QString> composeConsumeNotice() const;
    void sendConsumeNotice();

    Ui::ConsumeWindow* ui;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What one consumption changes on the stored values and writes; members
    // left empty are not written.
    struct Writes {
        std::optional<double> addPoints;
        std::optional<double> takeUses;
        std::optional<double> takeMoney;
        std::optional<double> amount; // 消费金额
        std::optional<double> uses;   // 消费次数
        bool writeBonusText = false;
        double creditedPoints = 0; // 入账积分
        double creditedBonus = 0;  // 入账赠送积分
        QString logText;
    };

    void loadPointsRate();
    void loadGoods();
    void loadDiscounts();
    void applyCardLayout();
    // Back to the consumption records, refreshed.
    void showRecordView();

    void confirmPoints();
    void confirmCount();
    void confirmStoredValue();
    bool expired() const;
    bool storeConsumption(const Writes& writes);
    // The checks of the confirm that the member's row as stored must pass too.
    Refusal checkStoredMember(const RecordSet& member, const Writes& writes);
    void finishConsumption(const QString& successText, const QString& successTitle);
    void clearInputs();

    TransactionNotice consumeNotice() const;
    QString amountText() const;
    QString bonusText() const;

    MemberSnapshot m_member;
    MemberRecordView m_records;
    bool m_loaded = false;
    QMenu* m_recordMenu = nullptr; // 记录消费
};
