#pragma once
// The card vocabulary: the card types, the text each is stored as, and what
// each type is: what its card holds, which transactions it takes, what the
// add window asks of it, what the consumption dialog shows and says for it
// and which SMS notice each event sends. Nothing here reads or writes. The
// code asks these rows, never a named type; where a type decides a text or a
// rule, a switch over CardType without a default does, so that the build
// names each such place for a new type.
#include "platform/seams.h"
#include "services/settingsstore.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>
#include <initializer_list>

enum class CardType { None, Points, StoredValue, Count };

// A message and the title of its box.
struct CardMessage {
    QStringView text;
    QStringView title;
};

// What the consumption dialog, laid out for a stored-value card, changes and
// says for a card kind.
struct ConsumeLayout {
    QStringView inputCaption;    // of the amount box; empty: the form's own
    bool hidesPointsChoice;      // "是否积分"
    bool hidesRecordToggle;      // only the consumption records are shown
    bool needsNoPassword;        // "忘记密码" hidden, the password box greyed
    bool greysBonus;             // the bonus box greyed
    bool disablesDiscount;       // the discount list off
    QStringView amountNoteStart; // leaving the amount box adds start + amount + end
    QStringView amountNoteEnd;   // to the goods text; an empty start adds nothing
    bool notesBonus;             // leaving the bonus box adds the bonus to it
    CardMessage noInput;         // no amount or uses typed; empty: nothing is said
    CardMessage expired;
    CardMessage shortOfBalance; // fewer uses or less money than typed
    QStringView undoQuestion;   // before a consumption is taken back
    // The question before a consumption is stored: %1 the amount typed;
    // kPointsQuestion follows when the consumption earns points.
    QStringView question;
    QStringView questionTitle;
    MsgIcon questionIcon;
    // The message once it is stored: %1 the amount typed, %2 the points
    // earned, %3 the bonus typed, %4 the points credited (earned and bonus).
    // The bonus text stands where a bonus was typed, the points text where
    // the operator chose to earn points; empty: the plain text stands.
    QStringView success;
    QStringView successWithBonus;
    QStringView successWithPoints;
    QStringView successTitle;
};

// Whether a consumption credits points to the card.
enum class PointsEarning { Never, Always, WhenChosen /* "是否积分" ticked */ };

// The fields of the add window that a new card of the type must have.
struct AddFields {
    bool idNumber; // an id number no other member registered
    bool password; // the password and its repetition
    bool balance;  // the money stored
    bool uses;     // the uses stored
};

struct CardKind {
    CardType type;
    QStringView text; // 卡类型 as stored and listed; empty for None
    bool holdsMoney;  // a balance (存储金额) that consumptions spend
    bool holdsUses;   // uses (次数): its amounts are uses, not money
    PointsEarning earnsPoints;
    bool exchangesGifts; // its points are spent on gifts
    bool recharges;      // money or uses are added to it
    bool asksPassword;   // a consumption or exchange checks the card's password
    bool canBeReturned;  // 退卡 takes it back; sold cards are kept
    AddFields add;
    // What the sidebar says instead of opening the exchange or the
    // recharge; empty: it opens the dialog.
    QStringView noExchange;
    QStringView noRecharge;
    ConsumeLayout consume;
    // The notice switch of each event; nullptr: the event sends no notice.
    const Setting* consumptionNotice;
    const Setting* exchangeNotice;
    const Setting* rechargeNotice;
};

inline constexpr CardMessage kStoredValueExpired{u"该消费卡已到期!，请核对充值！", u"消费卡消费失败"};
// %1 the points the consumption credits.
inline constexpr QStringView kPointsQuestion = u"\r\n积分为：%1分";

// In CardType order; the rows after None in the order the card-type lists show them.
inline constexpr auto cardKinds = std::to_array<CardKind>({
    {.type = CardType::None,
     .text = u"",
     .holdsMoney = false,
     .holdsUses = false,
     .earnsPoints = PointsEarning::Never,
     .exchangesGifts = false,
     .recharges = false,
     .asksPassword = false,
     .canBeReturned = true,
     .add = {.idNumber = false, .password = false, .balance = false, .uses = false},
     .noExchange = u"",
     .noRecharge = u"",
     .consume = {.inputCaption = u"",
                 .hidesPointsChoice = false,
                 .hidesRecordToggle = false,
                 .needsNoPassword = false,
                 .greysBonus = false,
                 .disablesDiscount = false,
                 .amountNoteStart = u"",
                 .amountNoteEnd = u"",
                 .notesBonus = false,
                 .noInput = {u"", u""},
                 .expired = kStoredValueExpired,
                 .shortOfBalance = {u"", u""},
                 .undoQuestion = u"确实要退货吗？",
                 .question = u"",
                 .questionTitle = u"",
                 .questionIcon = MsgIcon::None,
                 .success = u"",
                 .successWithBonus = u"",
                 .successWithPoints = u"",
                 .successTitle = u""},
     .consumptionNotice = nullptr,
     .exchangeNotice = nullptr,
     .rechargeNotice = nullptr},
    {.type = CardType::Points,
     .text = u"积分卡",
     .holdsMoney = false,
     .holdsUses = false,
     .earnsPoints = PointsEarning::Always,
     .exchangesGifts = true,
     .recharges = false,
     .asksPassword = false,
     .canBeReturned = true,
     .add = {.idNumber = false, .password = false, .balance = false, .uses = false},
     .noExchange = u"",
     .noRecharge = u"积分卡不需要充值！",
     .consume = {.inputCaption = u"输入金额：",
                 .hidesPointsChoice = true,
                 .hidesRecordToggle = false,
                 .needsNoPassword = true,
                 .greysBonus = false,
                 .disablesDiscount = true,
                 .amountNoteStart = u" 总计金额：",
                 .amountNoteEnd = u" ",
                 .notesBonus = true,
                 .noInput = {u"请输入消费积分！", u"输入错误 "},
                 .expired = {u"该积分卡已到期，请核对后充值！", u"积分卡消费失败！"},
                 .shortOfBalance = {u"", u""},
                 .undoQuestion = u"确定要退货吗？",
                 .question = u"确定消费金额为：%1元",
                 .questionTitle = u"会员消费",
                 .questionIcon = MsgIcon::Question,
                 .success = u"成功增加积分： %2分!\r\n积分卡消费成功！",
                 .successWithBonus = u"成功增加积分： %2\r\n赠送积分：%3分!\r\n积分卡消费成功！",
                 .successWithPoints = u"",
                 .successTitle = u"会员消费"},
     .consumptionNotice = &Settings::NotifyPointsCardConsumption,
     .exchangeNotice = &Settings::NotifyPointsCardExchange,
     .rechargeNotice = nullptr},
    {.type = CardType::StoredValue,
     .text = u"消费卡",
     .holdsMoney = true,
     .holdsUses = false,
     .earnsPoints = PointsEarning::WhenChosen,
     .exchangesGifts = true,
     .recharges = true,
     .asksPassword = true,
     .canBeReturned = false,
     .add = {.idNumber = true, .password = true, .balance = true, .uses = false},
     .noExchange = u"",
     .noRecharge = u"",
     .consume = {.inputCaption = u"",
                 .hidesPointsChoice = false,
                 .hidesRecordToggle = false,
                 .needsNoPassword = false,
                 .greysBonus = false,
                 .disablesDiscount = false,
                 .amountNoteStart = u" 总计金额：",
                 .amountNoteEnd = u"元 ",
                 .notesBonus = true,
                 .noInput = {u"请输入消费金额！", u"消费金额错误"},
                 .expired = kStoredValueExpired,
                 .shortOfBalance = {u"该消费卡余额不足，请核对充值!", u"消费卡消费失败！"},
                 .undoQuestion = u"确实要退货吗？",
                 .question = u"确定消费金额为：%1元",
                 .questionTitle = u"会员消费",
                 .questionIcon = MsgIcon::None,
                 .success = u"成功扣除：%1元!\r\n消费成功！",
                 .successWithBonus = u"",
                 .successWithPoints = u"成功扣除：%1元!\r\n积分增加：%4分!\r\n消费卡消费成功！",
                 .successTitle = u"消费卡卡消费"},
     .consumptionNotice = &Settings::NotifyStoredValueCardConsumption,
     .exchangeNotice = &Settings::NotifyStoredValueCardExchange,
     .rechargeNotice = &Settings::NotifyStoredValueCardRecharge},
    {.type = CardType::Count,
     .text = u"次数卡",
     .holdsMoney = false,
     .holdsUses = true,
     .earnsPoints = PointsEarning::Never,
     .exchangesGifts = false,
     .recharges = true,
     .asksPassword = false,
     .canBeReturned = false,
     .add = {.idNumber = false, .password = false, .balance = false, .uses = true},
     .noExchange = u"次数卡不参与礼品兑换！",
     .noRecharge = u"",
     .consume = {.inputCaption = u"输入次数：",
                 .hidesPointsChoice = true,
                 .hidesRecordToggle = true,
                 .needsNoPassword = true,
                 .greysBonus = true,
                 .disablesDiscount = true,
                 .amountNoteStart = u" 消费：",
                 .amountNoteEnd = u"次 ",
                 .notesBonus = false,
                 .noInput = {u"请输入消费次数！", u"输入次数错误 "},
                 .expired = {u"该次数卡已到期，请核对充值！", u"次数卡消费失败！"},
                 .shortOfBalance = {u"次数不足，请核对充值！", u"次数卡消费失败！"},
                 .undoQuestion = u"确实要退货吗？",
                 .question = u"确定消费次数为：%1次",
                 .questionTitle = u"次数卡消费提示",
                 .questionIcon = MsgIcon::Question,
                 .success = u"成功扣除：%1次!\r\n消费次卡消费成功！",
                 .successWithBonus = u"",
                 .successWithPoints = u"",
                 .successTitle = u"次数卡消费"},
     .consumptionNotice = &Settings::NotifyCountCardConsumption,
     .exchangeNotice = nullptr,
     .rechargeNotice = &Settings::NotifyCountCardRecharge},
});

constexpr bool kindsInTypeOrder() {
    for (std::size_t i = 0; i < cardKinds.size(); ++i)
        if (cardKinds[i].type != CardType(i))
            return false;
    return true;
}
static_assert(kindsInTypeOrder(), "cardKinds has one row per CardType, in CardType order");

constexpr const CardKind& cardKind(CardType type) {
    // Naming every type here makes a new one fail to build until it has its row.
    switch (type) {
    case CardType::None:
    case CardType::Points:
    case CardType::StoredValue:
    case CardType::Count:
        break;
    }
    return cardKinds[std::size_t(type)];
}

// "积分卡", "消费卡", "次数卡"; None gives an empty text.
QString cardTypeText(CardType type);
// The three texts in the order the card-type lists show them and the
// database lists them.
QStringList cardTypeTexts();
// Any other text is None.
CardType cardTypeFromText(const QString& type);
// The row of a type as stored.
const CardKind& cardKindOf(const QString& typeText);
// A row's text with values[n - 1] for each %n, in one pass: a value is never
// read as a placeholder.
QString fillCardText(QStringView text, std::initializer_list<QString> values);
