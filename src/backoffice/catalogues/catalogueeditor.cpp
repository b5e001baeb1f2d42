#include "backoffice/catalogues/catalogueeditor.h"

#include "platform/database.h"

#include <QComboBox>

CatalogueTable::CatalogueTable(CatalogueSpec spec, std::function<DatabaseHandle*()> database)
    : m_spec(std::move(spec)), m_database(std::move(database)) {}

QString CatalogueTable::itemText(const QVariant& value) const {
    return m_spec.itemText ? m_spec.itemText(value) : value.toString();
}

bool CatalogueTable::forEachRow(const std::function<void(const QVariantList&)>& row,
                                const QStringList& columns) const {
    DatabaseHandle* db = m_database();
    if (!db)
        return false;
    const QStringList names = columns.isEmpty() ? QStringList{m_spec.column} : columns;
    const int set = db->query(
        QStringLiteral("select %1 from %2 order by %3").arg(names.join(u','), m_spec.table, m_spec.orderBy));
    if (!set)
        return false;
    for (; !db->atEnd(set); db->next(set)) {
        QVariantList values;
        for (int i = 1; i <= names.size(); ++i)
            values << db->read(set, i);
        row(values);
    }
    db->closeSet(set);
    return true;
}

std::optional<bool> CatalogueTable::contains(const QString& text) const {
    bool found = false;
    if (!forEachRow([&](const QVariantList& v) { found = found || itemText(v.first()) == text; }))
        return std::nullopt;
    return found;
}

bool CatalogueTable::add(const QVariantList& values, const QStringList& columns) {
    DatabaseHandle* db = m_database();
    if (!db)
        return false;
    const QStringList names = columns.isEmpty() ? QStringList{m_spec.column} : columns;
    QStringList marks;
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
    return executeOnRows(
        QStringLiteral("update %1 set %2 where %3 = ?").arg(m_spec.table, sets.join(u','), m_spec.column),
        QVariantList(values) << key);
}

bool CatalogueTable::remove(const QVariant& key) {
    return executeOnRows(QStringLiteral("delete from %1 where %2 = ?").arg(m_spec.table, m_spec.column),
                         {key});
}

bool CatalogueTable::executeOnRows(const QString& sql, const QVariantList& params) {
    DatabaseHandle* db = m_database();
    // A row picked before it was deleted elsewhere is no success.
    return db && db->execute(sql, params) && db->connection()->changes() > 0;
}

CatalogueEditor::CatalogueEditor(QComboBox* list, CatalogueSpec spec,
                                 std::function<DatabaseHandle*()> database)
    : CatalogueTable(std::move(spec), std::move(database)), m_list(list) {}

bool CatalogueEditor::reload() {
    m_list->clear();
    const bool ok =
        forEachRow([this](const QVariantList& v) { m_list->addItem(itemText(v.first()), v.first()); });
    m_list->setCurrentIndex(-1);
    return ok;
}

bool CatalogueEditor::isPicked() const {
    return m_list->currentIndex() >= 0;
}

QString CatalogueEditor::pickedText() const {
    return isPicked() ? m_list->currentText() : QString();
}

QVariant CatalogueEditor::pickedValue() const {
    return isPicked() ? m_list->currentData() : QVariant();
}
