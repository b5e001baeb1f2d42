#pragma once
// One catalogue of the member database (discounts, operators, goods, gifts,
// suppliers) behind a drop-down list: listing, the unique-name test, adding,
// changing and deleting rows by their listed column. Table and column names
// come from code; every value is bound.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class DatabaseHandle;
class QComboBox;

struct CatalogueSpec {
    QString table;
    QString column;                                   // the one the list shows and rows are found by
    QString orderBy;                                  // "rowid" for stored order
    std::function<QString(const QVariant&)> itemText; // a stored value as shown; default: its text
};

class CatalogueEditor {
public:
    // database gives the open handle to work through, or null when it does not open.
    CatalogueEditor(QComboBox* list, CatalogueSpec spec, std::function<DatabaseHandle*()> database);

    // Empties the list and adds every row, in order, with nothing picked;
    // false when the query fails.
    bool reload();

    // Whether a stored row shows exactly as text; none when the query fails.
    std::optional<bool> contains(const QString& text) const;

    bool isPicked() const;
    QString pickedText() const;
    // The stored value the picked item stands for.
    QVariant pickedValue() const;

    // Inserts one row; columns default to the listed one.
    bool add(const QVariantList& values, const QStringList& columns = {});
    // Sets column of the rows whose listed column equals key.
    bool change(const QVariant& key, const QString& column, const QVariant& value);
    // Deletes the rows whose listed column equals key.
    bool remove(const QVariant& key);

    QComboBox* list() const { return m_list; }

private:
    QString itemText(const QVariant& value) const;
    // Calls row with each stored value of the listed column in order.
    bool forEachValue(const std::function<void(const QVariant&)>& row) const;

    QComboBox* m_list;
    CatalogueSpec m_spec;
    std::function<DatabaseHandle*()> m_database;
};
