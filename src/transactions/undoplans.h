#pragma once
// What the undo of each kind of record writes and says, computed from the
// dialog's member and the record as stored (see recordundo.h for how a plan
// is carried out).
#include "transactions/membersnapshot.h"
#include "transactions/recordundo.h"

// The undo ("退货") of a consumption, one per card type.
UndoPlan undoPointsConsumption(const MemberSnapshot& member, const StoredRecord& record);
UndoPlan undoStoredValueConsumption(const MemberSnapshot& member, const StoredRecord& record);
UndoPlan undoCountConsumption(const MemberSnapshot& member, const StoredRecord& record);
// The return of an exchanged gift ("退礼品").
UndoPlan undoExchange(const MemberSnapshot& member, const StoredRecord& record);
// The refund of a recharge ("充值退款"): uses off a count card, money off any other.
UndoPlan undoRecharge(const MemberSnapshot& member, const StoredRecord& record);
