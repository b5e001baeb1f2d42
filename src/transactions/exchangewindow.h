#pragma once
// The gift exchange dialog: a points or stored-value card spends points on
// gifts of the catalogue; its record list shows the exchange records (and on
// request the consumption records) and takes a gift back.
#include "transactions/memberrecords.h"
#include "transactions/membersnapshot.h"

#include "platform/ui/fixeddialog.h"

#include <optional>

namespace Ui {
class ExchangeWindow;
}

class QMenu;
struct TransactionNotice;

class ExchangeWindow : public FixedDialog {
    Q_OBJECT
public:
    // The member is the main window's selected row at this moment.
    explicit ExchangeWindow(QWidget* parent = nullptr);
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

    Ui::ExchangeWindow* ui;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadGifts();
    void applyCardLayout();
    bool passesChecks();
    bool storeExchange(double spent, const QString& logText);
    void showExchangeRecords(); // the toggle, from the exchange records on
    void clearInputs();
    TransactionNotice exchangeNotice() const;
    QString spentText() const;

    MemberSnapshot m_member;
    MemberRecordView m_records;
    bool m_loaded = false;
    QString m_giftPoints;          // points of the gift picked last
    QMenu* m_recordMenu = nullptr; // 记录兑换
};
