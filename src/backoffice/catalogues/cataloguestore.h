#pragma once
// One catalogue of the member database (discounts, operators, goods, gifts):
// listing, the unique-name test, adding, changing and deleting rows by their
// listed column, on the front desk's database, opened again for each use
// when it was closed. Table and column names come from code;
// every value is bound.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

struct CatalogueSpec {
    QString table;
    QString column;                                   // the one the list shows and rows are found by
    QString orderBy;                                  // "rowid" for stored order
    std::function<QString(const QVariant&)> itemText; // a stored value as shown; default: its text
    QStringList listed = {}; // what a window lists, adds and changes; default: column
};

// The table side of a catalogue, for windows that show its rows themselves.
class CatalogueTable {
public:
    // Every use fails while the database does not open.
    explicit CatalogueTable(CatalogueSpec spec);

    // Calls row with the values of columns (default: the listed ones) of
    // every row, in order; false when the query fails.
    bool forEachRow(const std::function<void(const QVariantList&)>& row,
                    const QStringList& columns = {}) const;

    // Whether a stored row shows exactly as text; none when the query fails.
    std::optional<bool> contains(const QString& text) const;

    // Inserts one row; columns default to the listed ones.
    bool add(const QVariantList& values, const QStringList& columns = {});
    // Sets column of the rows whose listed column equals key; false also when no row matched.
    bool change(const QVariant& key, const QString& column, const QVariant& value);
    bool change(const QVariant& key, const QStringList& columns, const QVariantList& values);
    // Sets the listed columns.
    bool change(const QVariant& key, const QVariantList& values);
    // Deletes the rows whose listed column equals key; false also when no row matched.
    bool remove(const QVariant& key);

protected:
    QString itemText(const QVariant& value) const;

private:
    QStringList listedColumns() const;

    // A statement that must change at least one row.
    bool executeOnRows(const QString& sql, const QVariantList& params);

    CatalogueSpec m_spec;
};

// The goods names the consumption dialog offers, in stored order.
CatalogueTable goodsCatalogue();
// The gifts with the points each costs, listed as name and points, in stored order.
CatalogueTable giftsCatalogue();
