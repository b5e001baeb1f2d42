#pragma once
// kaleixing, the card types a database lists for the card-type lists: one
// row per type of the card vocabulary (services/cardtype.h), in its order.
// The shipped database gets them as it is made; an older one gets the rows
// it lacks when it is opened.
#include "platform/database.h"

#include <QString>

namespace CardTypeTable {
inline const QString name = QStringLiteral("kaleixing");
inline const QString type = QStringLiteral("卡类型");
} // namespace CardTypeTable

// The insert of one type's row, the type's text bound.
QString cardTypeRowInsert();

// Adds a row for each type of the vocabulary that the table lacks, after
// the rows there and in the vocabulary's order, in one transaction; the
// rows there stay as they are. True when every type is listed.
bool keepCardTypeList(const std::shared_ptr<SqlConnection>& db);
