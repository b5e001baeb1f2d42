#pragma once
// The consumption dialog: what a member spends at the counter, for all three
// card types, with the member panel, the SMS notice and its preview.
#include "transactions/cardrules.h"
#include "transactions/memberrecords.h"
#include "transactions/membersnapshot.h"

#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <optional>

namespace Ui {
class ConsumeWindow;
}

class FrontDesk;
class QMenu;
struct TransactionNotice;

class ConsumeWindow : public FixedDialog {
    Q_OBJECT
public:
    // The member is the one selected at desk at this moment.
    explicit ConsumeWindow(FrontDesk& desk, QWidget* parent = nullptr);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class> friend struct FormAccess;
    Ui::ConsumeWindow* ui;

    void loadPointsRate();
    void loadGoods();
    void loadDiscounts();
    void applyCardLayout();
    // Back to the consumption records, refreshed.
    void showRecordView();

    ConsumeInput consumeInput() const;
    void showRefusal(CardRefusal refusal);
    // The password where the card asks one, the question, the write and its message.
    void confirm(const ConsumeInput& input, const ConsumeWrites& writes);
    bool storeConsumption(const ConsumeInput& input);
    void finishConsumption(const QString& successText, const QString& successTitle);
    void clearInputs();

    TransactionNotice consumeNotice() const;
    QString amountText() const;
    QString bonusText() const;

    FrontDesk& m_desk;
    MemberSnapshot m_member;
    const CardKind* m_kind = &cardKind(CardType::None); // the member's
    // The kind the amount box's caption was written for: a kind without a
    // caption of its own leaves it as it was.
    const CardKind* m_inputKind = &cardKind(CardType::None);
    double m_pointsRate = 0; // PointsRate as read at opening
    QStringList m_goods;     // the goods list's items
    QStringList m_discounts; // the discount list's items
    MemberRecordView m_records;
    bool m_loaded = false;
    QMenu* m_recordMenu = nullptr; // 记录消费
};
