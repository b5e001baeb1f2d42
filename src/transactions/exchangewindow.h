#pragma once
// The gift exchange dialog: a points or stored-value card spends points on
// gifts of the catalogue; its record list shows the exchange records (and on
// request the consumption records) and takes a gift back.
#include "transactions/cardrules.h"
#include "transactions/memberrecords.h"
#include "transactions/membersnapshot.h"

#include "platform/formaccess.h"
#include "platform/ui/fixeddialog.h"

#include <QStringList>

#include <optional>

namespace Ui {
class ExchangeWindow;
}

class FrontDesk;
class QMenu;
struct TransactionNotice;

class ExchangeWindow : public FixedDialog {
    Q_OBJECT
public:
    // The member is the one selected at desk at this moment.
    explicit ExchangeWindow(FrontDesk& desk, QWidget* parent = nullptr);
    ~ExchangeWindow() override;

    // Snapshot, member panel and the layout for the card type.
    void loadMemberSnapshot();
    const MemberSnapshot& snapshot() const { return m_member; }

    // Handlers of the window's events.
    void chooseGift(int index);
    void confirmExchange();
    void showMemberRecords(); // the toggle
    void returnGift();        // "退礼品"
    void forgetPassword();
    void previewExchangeNotice();

    // The notice text from the inputs as they stand.
    std::optional<QString> composeExchangeNotice() const;
    void sendExchangeNotice();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class> friend struct FormAccess;
    Ui::ExchangeWindow* ui;

    void loadGifts();
    void applyCardLayout();
    ExchangeInput exchangeInput() const;
    void showRefusal(CardRefusal refusal);
    bool storeExchange(const ExchangeInput& input);
    void showExchangeRecords(); // the toggle, from the exchange records on
    void clearInputs();
    TransactionNotice exchangeNotice() const;
    QString spentText() const;

    FrontDesk& m_desk;
    MemberSnapshot m_member;
    MemberRecordView m_records;
    bool m_loaded = false;
    QStringList m_gifts;           // the gift list's items
    QMenu* m_recordMenu = nullptr; // 记录兑换
};
