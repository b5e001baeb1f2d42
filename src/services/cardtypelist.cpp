/*
 * Keeps kaleixing listing every card type text of the vocabulary. It reads the texts already
 * there, then inserts only the ones it lacks, in vocabulary order and inside one transaction.
 */
#include "services/cardtypelist.h"

#include "services/cardtype.h"

#include <QStringList>

QString cardTypeRowInsert() {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(CardTypeTable::name, CardTypeTable::type);
}

bool keepCardTypeList(const std::shared_ptr<SqlConnection>& connection) {
    if (!connection)
        return false;
    SqlConnection& db = *connection;
    QStringList listed;
    if (!db.forEach(QStringLiteral("SELECT %1 FROM %2").arg(CardTypeTable::type, CardTypeTable::name), {},
                    [&listed](const SqlConnection::Row& row) { listed << row.text(0); }))
        return false;
    // The match is exact text, so a stored row that differs by a space counts as missing.
    QStringList missing;
    for (const QString& type : cardTypeTexts())
        if (!listed.contains(type))
            missing << type;
    if (missing.isEmpty())
        return true;
    DbTransaction adding(connection);
    for (const QString& type : missing)
        if (!db.execute(cardTypeRowInsert(), {type}))
            return false;
    return adding.commit();
}
