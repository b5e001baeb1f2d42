/*
 * Builds a one-column equality condition with typed bound as its parameter, so typed never enters
 * the SQL text; modes above 2 fall to phone.
 */
#include "backoffice/pages/pagefilterstore.h"

#include "platform/database.h"
#include "services/membertable.h"

#include <algorithm>

RowFilter memberSearchFilter(int mode, const QString& typed) {
    static const QString columns[] = {MemberColumn::cardNumber, MemberColumn::mnemonic, MemberColumn::phone};
    return {quotedIdentifier(columns[std::min(mode, 2)]) + QStringLiteral(" = ?"), {typed}};
}
