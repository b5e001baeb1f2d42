#pragma once
// The writes of the card transactions: each action in one transaction on
// the front desk's connection. It reads the member's row as stored, applies
// the rule of cardrules.h to it, writes the row and the new record, and logs;
// all or nothing.
#include "transactions/cardrules.h"

#include <QString>

struct CardStoreOutcome {
    // The row as stored refused the change; nothing was written.
    CardRefusal refusal = CardRefusal::None;
    bool stored = false; // everything was written and committed
    bool refused() const { return refusal != CardRefusal::None; }
};

// The consumption record's texts besides the amounts.
struct ConsumeRecordTexts {
    QString name;  // 消费姓名
    QString goods; // 消费商品
};

// One consumption: the member row from its stored values (so that a change
// written since the dialog loaded is kept), the xiaofeijilu row and the log
// row, all dated at the same moment.
CardStoreOutcome storeConsumption(const ConsumeInput& input, const ConsumeRecordTexts& texts);

// ---- undo, gift return, refund ----

struct UndoStoreOutcome {
    // The record as stored refused the undo; nothing was written.
    UndoRefusal refusal = UndoRefusal::None;
    bool stored = false; // everything was written and committed
    UndoWrites writes;   // what was written, and what to say of it
};

// The undo of the record with this ID (as the list holds it): reads the
// record, which must still be stored under the member's card, adds the
// rule's changes to the member's stored values (so that a change written
// since the dialog loaded is kept), deletes exactly that record and logs,
// all or nothing; an undo is never applied twice.
UndoStoreOutcome storeUndo(const UndoInput& input, const QString& recordId);

// ---- exchange, recharge ----

// One gift exchange: the points from the member's stored points (the row's
// lost and points checks hold for it as stored), the duihuanjilu row under
// the member's name and the log row.
CardStoreOutcome storeExchange(const ExchangeInput& input, const QString& name);

// One recharge: the stored uses or balance plus what the rounding lets the
// card receive, the chongzhijilu row under the member's name (with what the
// card received) and the log row.
CardStoreOutcome storeRecharge(const RechargeInput& input, const QString& name);
