/*
 * Runs a catalogue's SQL through whatever DatabaseHandle the callback gives at each call. Table,
 * column and order names are pasted into the text, and values are bound with ?. reload and
 * contains both walk the listed column through forEachValue, so the list and the uniqueness test
 * see the same rows in their shown form.
 */
#include "platform/ui/catalogueeditor.h"

#include "platform/database.h"

#include <QComboBox>

CatalogueEditor::CatalogueEditor(QComboBox* list, CatalogueSpec spec,
                                 std::function<DatabaseHandle*()> database)
    : m_list(list), m_spec(std::move(spec)), m_database(std::move(database)) {}

QString CatalogueEditor::itemText(const QVariant& value) const {
    return m_spec.itemText ? m_spec.itemText(value) : value.toString();
}

bool CatalogueEditor::forEachValue(const std::function<void(const QVariant&)>& row) const {
    DatabaseHandle* db = m_database();
    if (!db)
        return false;
    const int set = db->query(
        QStringLiteral("select %1 from %2 order by %3").arg(m_spec.column, m_spec.table, m_spec.orderBy));
    // A set of 0 means the query failed, and no set is left to close.
    if (!set)
        return false;
    for (; !db->atEnd(set); db->next(set))
        row(db->read(set, 1));
    db->closeSet(set);
    return true;
}

bool CatalogueEditor::reload() {
    m_list->clear();
    const bool ok = forEachValue([this](const QVariant& v) { m_list->addItem(itemText(v), v); });
    // Adding to an empty combo box picks the first item, so the pick is cleared after the rows are
    // in.
    m_list->setCurrentIndex(-1);
    return ok;
}

std::optional<bool> CatalogueEditor::contains(const QString& text) const {
    bool found = false;
    // Every row is read, with no early stop, and the comparison is of shown text, not stored
    // values.
    if (!forEachValue([&](const QVariant& v) { found = found || itemText(v) == text; }))
        return std::nullopt;
    return found;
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

bool CatalogueEditor::add(const QVariantList& values, const QStringList& columns) {
    DatabaseHandle* db = m_database();
    if (!db)
        return false;
    // With columns {"name","rate"} the text becomes "insert into T (name,rate) values (?,?)", so
    // values must hold one entry per name.
    const QStringList names = columns.isEmpty() ? QStringList{m_spec.column} : columns;
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return db->execute(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(m_spec.table, names.join(u','), marks.join(u',')),
                       values);
}

bool CatalogueEditor::change(const QVariant& key, const QString& column, const QVariant& value) {
    DatabaseHandle* db = m_database();
    return db &&
           db->execute(
               QStringLiteral("update %1 set %2 = ? where %3 = ?").arg(m_spec.table, column, m_spec.column),
               {value, key});
}

bool CatalogueEditor::remove(const QVariant& key) {
    DatabaseHandle* db = m_database();
    return db &&
           db->execute(QStringLiteral("delete from %1 where %2 = ?").arg(m_spec.table, m_spec.column), {key});
}
