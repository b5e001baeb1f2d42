#pragma once
// The card vocabulary: the card types, the text each is stored as, and what
// the consumption dialog shows and says and which SMS notice each event
// sends for each. Nothing here reads or writes: a new card type is a row of
// cardKinds plus its rules (transactions/cardrules).
#include "services/settingsstore.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstddef>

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
    QStringView undoQuestion; // before a consumption is taken back
};

struct CardKind {
    CardType type;
    QStringView text; // 卡类型 as stored and listed; empty for None
    bool takesUses;   // the card holds uses: its amount box takes uses, not money
    ConsumeLayout consume;
    // The notice switch of each event; nullptr: the event sends no notice.
    const Setting* consumptionNotice;
    const Setting* exchangeNotice;
    const Setting* rechargeNotice;
};

inline constexpr CardMessage kStoredValueExpired{u"该消费卡已到期!，请核对充值！", u"消费卡消费失败"};

// In CardType order; the rows after None in the order the card-type lists show them.
inline constexpr auto cardKinds = std::to_array<CardKind>({
    {.type = CardType::None,
     .text = u"",
     .takesUses = false,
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
                 .undoQuestion = u"确实要退货吗？"},
     .consumptionNotice = nullptr,
     .exchangeNotice = nullptr,
     .rechargeNotice = nullptr},
    {.type = CardType::Points,
     .text = u"积分卡",
     .takesUses = false,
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
                 .undoQuestion = u"确定要退货吗？"},
     .consumptionNotice = &Settings::NotifyPointsCardConsumption,
     .exchangeNotice = &Settings::NotifyPointsCardExchange,
     .rechargeNotice = nullptr},
    {.type = CardType::StoredValue,
     .text = u"消费卡",
     .takesUses = false,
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
                 .undoQuestion = u"确实要退货吗？"},
     .consumptionNotice = &Settings::NotifyStoredValueCardConsumption,
     .exchangeNotice = &Settings::NotifyStoredValueCardExchange,
     .rechargeNotice = &Settings::NotifyStoredValueCardRecharge},
    {.type = CardType::Count,
     .text = u"次数卡",
     .takesUses = true,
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
                 .undoQuestion = u"确实要退货吗？"},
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
// The three texts in the order the card-type lists show them.
QStringList cardTypeTexts();
// Any other text is None.
CardType cardTypeFromText(const QString& type);
