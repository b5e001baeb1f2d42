#pragma once
// The recharge dialog: adds uses to a count card or money to a stored-value
// card, lists the member's recharge records and takes one back ("充值退款").
#include "transactions/cardrules.h"
#include "transactions/membersnapshot.h"

#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <optional>

namespace Ui {
class RechargeWindow;
}

class FrontDesk;
class QMenu;
struct TransactionNotice;

class RechargeWindow : public FixedDialog {
    Q_OBJECT
public:
    // The member is the one selected at desk at this moment.
    explicit RechargeWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~RechargeWindow() override;

    // The recharge variant of the snapshot: the main window's search box
    // stays as it is.
    void loadMemberSnapshot();
    void loadRechargeRecords();
    const MemberSnapshot& snapshot() const { return m_member; }

    // Handlers of the window's events.
    void confirmRecharge();
    void refundRecharge(); // "充值退款"
    void previewRechargeNotice();

    std::optional<QString> composeRechargeNotice() const;
    void sendRechargeNotice();

private:
    template <class> friend struct FormAccess;
    Ui::RechargeWindow* ui;

    bool countCard() const { return cardKind(m_member.type).holdsUses; }
    RechargeInput rechargeInput() const;
    void showRefusal(CardRefusal refusal);
    // Adds the value to the stored count or balance; false after a refusal
    // or a failure shown.
    bool storeRecharge(const RechargeInput& input);
    std::optional<QString> composeRechargeNotice(const QString& inputText) const;
    TransactionNotice rechargeNotice(const QString& inputText) const;

    FrontDesk& m_desk;
    MemberSnapshot m_member;
    bool m_loaded = false;
    QMenu* m_recordMenu = nullptr; // 充值记录
};
