#pragma once
// The way back of every transaction: restore the member row, delete the
// record by its ID, log it. One database transaction, so that an undo either
// happens whole or not at all and can never be applied twice.
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// A record as it is stored, read at the moment of its undo.
class StoredRecord {
public:
    explicit StoredRecord(QHash<QString, QVariant> values = {}) : m_values(std::move(values)) {}
    double number(const QString& column) const { return m_values.value(column).toDouble(); }
    QString text(const QString& column) const { return m_values.value(column).toString(); }

private:
    QHash<QString, QVariant> m_values;
};

// What an undo writes and says, computed from the record as stored.
struct UndoPlan {
    // Added to the member row's stored values (storedPlus of memberwrites.h).
    QList<QPair<QString, double>> memberChanges;
    QString logText;
    QString message; // shown after the commit
    QString title;
};

struct RecordUndo {
    QString table;      // xiaofeijilu, duihuanjilu, chongzhijilu
    QString cardColumn; // the record's card-number column
    QString idText;     // the record's ID, as the list holds it
    QString cardNumber; // the dialog's member: the record must be one of its own
    std::function<UndoPlan(const StoredRecord&)> plan;
};

// Reads the record (it must still be there and belong to the member), writes
// the member row, deletes exactly that one record and appends the log row,
// all or nothing. Gives the plan that was carried out, or nothing when any
// step failed and everything was rolled back.
std::optional<UndoPlan> undoRecord(const RecordUndo& undo);
