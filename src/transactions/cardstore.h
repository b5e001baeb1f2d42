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
