/*
 * CatalogueTable builds its SQL from the spec's table and column names and binds every value. It
 * fetches the desk's handle for each call. Reads go through forEachRow, which turns each result
 * row into a list in the order of the requested columns, and contains is a scan over that. add
 * inserts directly, while change and remove share executeOnRows, so an update or delete that
 * touches no row is reported as a failure.
 */
#include "backoffice/catalogues/cataloguestore.h"

#include "platform/database.h"
#include "services/frontdesk.h"

CatalogueTable::CatalogueTable(CatalogueSpec spec) : m_spec(std::move(spec)) {}

QStringList CatalogueTable::listedColumns() const {
    // An empty listed falls back to the key column alone, so goods list only their name.
    return m_spec.listed.isEmpty() ? QStringList{m_spec.column} : m_spec.listed;
}

QString CatalogueTable::itemText(const QVariant& value) const {
    // Without a formatter, a stored value shows as its QVariant text.
    return m_spec.itemText ? m_spec.itemText(value) : value.toString();
}

bool CatalogueTable::forEachRow(const std::function<void(const QVariantList&)>& row,
                                const QStringList& columns) const {
    const std::shared_ptr<SqlConnection> db = openedDeskHandle();
    // A null handle means the database did not open, and nothing runs.
    if (!db)
        return false;
    const QStringList names = columns.isEmpty() ? listedColumns() : columns;
    // For gifts this gives "select 礼品名称,礼品积分 from lipinjilu order by rowid"; r.value(i) lines up
    // with names[i].
    return db->forEach(
        QStringLiteral("select %1 from %2 order by %3").arg(names.join(u','), m_spec.table, m_spec.orderBy),
        {}, [&](const SqlConnection::Row& r) {
            QVariantList values;
            for (int i = 0; i < names.size(); ++i)
                values << r.value(i);
            row(values);
        });
}

std::optional<bool> CatalogueTable::contains(const QString& text) const {
    bool found = false;
    // Compares item text rather than the stored value, so the test matches what the list shows. It
    // reads only the key column and keeps scanning after a match.
    if (!forEachRow([&](const QVariantList& v) { found = found || itemText(v.first()) == text; },
                    {m_spec.column}))
        return std::nullopt;
    return found;
}

bool CatalogueTable::add(const QVariantList& values, const QStringList& columns) {
    const std::shared_ptr<SqlConnection> db = openedDeskHandle();
    if (!db)
        return false;
    const QStringList names = columns.isEmpty() ? listedColumns() : columns;
    QStringList marks;
    // One placeholder per column, so values must match names in count and order.
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return db->execute(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(m_spec.table, names.join(u','), marks.join(u',')),
                       values);
}

bool CatalogueTable::change(const QVariant& key, const QString& column, const QVariant& value) {
    return change(key, QStringList{column}, QVariantList{value});
}

bool CatalogueTable::change(const QVariant& key, const QStringList& columns, const QVariantList& values) {
    QStringList sets;
    for (const QString& column : columns)
        sets << column + QStringLiteral(" = ?");
    // The key is bound last, after the set values, to fill the where placeholder. For gifts:
    // "update lipinjilu set 礼品名称 = ?,礼品积分 = ? where 礼品名称 = ?".
    return executeOnRows(
        QStringLiteral("update %1 set %2 where %3 = ?").arg(m_spec.table, sets.join(u','), m_spec.column),
        QVariantList(values) << key);
}

bool CatalogueTable::change(const QVariant& key, const QVariantList& values) {
    return change(key, listedColumns(), values);
}

bool CatalogueTable::remove(const QVariant& key) {
    return executeOnRows(QStringLiteral("delete from %1 where %2 = ?").arg(m_spec.table, m_spec.column),
                         {key});
}

bool CatalogueTable::executeOnRows(const QString& sql, const QVariantList& params) {
    const std::shared_ptr<SqlConnection> db = openedDeskHandle();
    // A row picked before it was deleted elsewhere is no success.
    return db && db->execute(sql, params) && db->changes() > 0;
}

CatalogueTable goodsCatalogue() {
    // Goods are listed and keyed by 商品名称 alone, in stored order, shown as their text.
    return CatalogueTable(CatalogueSpec{
        QStringLiteral("shangpinjilu"), QStringLiteral("商品名称"), QStringLiteral("rowid"), {}});
}

CatalogueTable giftsCatalogue() {
    const QString name = QStringLiteral("礼品名称");
    // Gifts are found by name but listed, added and changed as name and points.
    return CatalogueTable(CatalogueSpec{
        QStringLiteral("lipinjilu"), name, QStringLiteral("rowid"), {}, {name, QStringLiteral("礼品积分")}});
}
