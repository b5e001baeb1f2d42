/*
 * Reads and writes the supplier, purchase and return tables over the front desk's connection,
 * binding every value as a parameter and splicing only code-built clauses and names into the SQL.
 * The supplier lookups share firstSupplier, which selects the supplier columns and keeps the first
 * row in rowid order. A write that touches several tables runs in one DbTransaction and returns
 * before commit at the first step that fails. Before each write, keepListedRows is given the rows
 * about to change, so open grids keep showing them as listed. The RowFilter builders at the end
 * return a where-clause with its parameters for the grid pages.
 */
#include "ledger/ledgerstore.h"

#include "platform/database.h"
#include "platform/listedrows.h"
#include "platform/numbertext.h"
#include "services/frontdesk.h"
#include "services/ledgertables.h"

#include <QVariantList>

namespace {

// The order here is the index order firstSupplier reads: 0 is id, 1 the name, 2 the mnemonic, and
// 6 to 9 the four money columns.
const QString kSupplierColumns = QStringLiteral(
    "id, 供货商名称, 供货商助记码, 供货商电话, 供货商地址, 供应商品, 预存款, 进货总金额, 进货余款, "
    "进货欠款, 业务员姓名, 业务员电话, 业务员手机");

// Backslash is declared as the escape character of the LIKE pattern bound to the placeholder.
const QString kMnemonicLike = SupplierColumn::mnemonic + QStringLiteral(" LIKE ? ESCAPE '\\'");

// The where text is spliced into the SQL, so callers pass only fixed clauses and put the values in
// params. ok stays false when there is no connection or the query fails. row stays empty when the
// query runs but matches nothing.
SupplierLookup firstSupplier(const QString& where, const QVariantList& params) {
    SupplierLookup lookup;
    const auto db = deskConnection();
    if (!db)
        return lookup;
    const QString sql = QStringLiteral("SELECT ") + kSupplierColumns + QStringLiteral(" FROM ") +
                        SupplierTable::name + QStringLiteral(" WHERE ") + where +
                        QStringLiteral(" ORDER BY rowid LIMIT 1");
    // LIMIT 1 lets this callback run at most once. ok reports only whether the query ran, so a
    // caller must test row to learn whether a supplier matched.
    lookup.ok = db->forEach(sql, params, [&](const SqlConnection::Row& r) {
        SupplierRow s;
        s.id = r.integer(0);
        s.name = r.text(1);
        s.mnemonic = r.text(2);
        s.phone = r.text(3);
        s.address = r.text(4);
        s.goods = r.text(5);
        s.prepayment = r.number(6);
        s.total = r.number(7);
        s.balance = r.number(8);
        s.debt = r.number(9);
        s.salesman = r.text(10);
        s.salesmanPhone = r.text(11);
        s.salesmanMobile = r.text(12);
        lookup.row = s;
    });
    return lookup;
}

// An empty box stores no value, so that the column reads as never written.
QVariant textOrNull(const QString& text) {
    // For example, an empty phone box binds a null QVariant instead of "".
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The record's supplier name and day.
QString supplierField(LedgerBook book) {
    return book == LedgerBook::Purchases ? PurchaseColumn::supplier : ReturnColumn::supplier;
}

// The day column of the given record table, used by recordsBetween.
QString dateField(LedgerBook book) {
    return book == LedgerBook::Purchases ? PurchaseColumn::day : ReturnColumn::day;
}

// The open grids show what they listed until they list again: before a
// write, they keep the rows it changes as they are.
void keepListedSupplier(const QString& column, const QVariant& value) {
    // The column name is quoted because it goes into the SQL text, while the value is bound.
    keepListedRows(SupplierTable::name, {quotedIdentifier(column) + QStringLiteral(" = ?"), {value}});
}

// Both record tables are kept, because a rename or a delete of the supplier rewrites rows in each.
void keepListedRecordsOf(const QString& supplier) {
    keepListedRows(PurchaseTable::name, recordsOfSupplier(LedgerBook::Purchases, supplier));
    keepListedRows(ReturnTable::name, recordsOfSupplier(LedgerBook::Returns, supplier));
}

// The money columns of the change on the supplier named so; NoSupplier when no row is.
WriteOutcome changeMoney(SqlConnection& db, const QString& name, const MoneyChange& change) {
    // Only the fields set in the change become SET items. For example, with total 500 and debt 200
    // set, the SQL is "进货总金额 = ?, 进货欠款 = ?" with params [500, 200, name].
    QStringList sets;
    QVariantList params;
    const auto add = [&](const char* column, const std::optional<double>& value) {
        if (value) {
            sets << QString::fromUtf8(column) + QStringLiteral(" = ?");
            params << *value;
        }
    };
    add("进货总金额", change.total);
    add("进货余款", change.balance);
    add("预存款", change.prepayment);
    add("进货欠款", change.debt);
    // With no field set there is nothing to update, but the name is still checked, so an unknown
    // supplier gives NoSupplier and not Done.
    if (sets.isEmpty())
        return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                             .arg(SupplierTable::name, SupplierColumn::name),
                         {name})
                       .isValid()
                   ? WriteOutcome::Done
                   : WriteOutcome::NoSupplier;
    // The name goes last because the WHERE placeholder follows all the SET placeholders.
    params << name;
    if (!db.execute(QStringLiteral("UPDATE ") + SupplierTable::name + QStringLiteral(" SET ") +
                        sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + SupplierColumn::name +
                        QStringLiteral(" = ?"),
                    params))
        return WriteOutcome::Failed;
    // Zero changed rows means no supplier has that name. Any count other than one is reported as
    // NoSupplier, and writeWithRecord then returns without committing.
    return db.changes() == 1 ? WriteOutcome::Done : WriteOutcome::NoSupplier;
}

// Applies the money change and inserts the record in one transaction. The insert runs only after
// changeMoney returns Done.
WriteOutcome writeWithRecord(const MoneyChange& change, const QString& supplier, const QString& insert,
                             const QVariantList& record) {
    const auto db = deskConnection();
    if (!db)
        return WriteOutcome::Failed;
    // The supplier's row is kept for the open grids before the transaction starts.
    keepListedSupplier(SupplierColumn::name, supplier);
    DbTransaction transaction(db);
    if (!transaction.active())
        return WriteOutcome::Failed;
    const WriteOutcome moved = changeMoney(*db, supplier, change);
    // NoSupplier or Failed is passed on unchanged; no record is inserted and nothing is committed.
    if (moved != WriteOutcome::Done)
        return moved;
    if (!db->execute(insert, record) || !transaction.commit())
        return WriteOutcome::Failed;
    return WriteOutcome::Done;
}

} // namespace

// Each money field is formatted by numberText, in the order prepayment, total, balance, debt.
ShownMoney SupplierRow::shownMoney() const {
    return {numberText(prepayment), numberText(total), numberText(balance), numberText(debt)};
}

SupplierLookup supplierNamed(const QString& name) {
    // An exact name match, unlike the two mnemonic lookups below.
    return firstSupplier(SupplierColumn::name + QStringLiteral(" = ?"), {name});
}

SupplierLookup supplierByMnemonic(const QString& text) {
    // likeContains matches the text anywhere in the mnemonic, while the prefix lookup below uses
    // likeStartsWith.
    return firstSupplier(kMnemonicLike, {likeContains(text)});
}

SupplierLookup supplierByMnemonicPrefix(const QString& text) {
    return firstSupplier(kMnemonicLike, {likeStartsWith(text)});
}

// nullopt separates a table that cannot be read from a table with no suppliers, which gives an
// empty list.
std::optional<QStringList> supplierNames() {
    const auto db = deskConnection();
    if (!db)
        return std::nullopt;
    QStringList names;
    if (!db->forEach(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(SupplierColumn::name, SupplierTable::name),
            {}, [&](const SqlConnection::Row& r) { names << r.text(0); }))
        return std::nullopt;
    return names;
}

// The id test excludes the supplier being edited. With the default 0, "id <> 0" passes every row
// whose id is not 0.
std::optional<bool> supplierNameTaken(const QString& name, qint64 except) {
    const auto db = deskConnection();
    if (!db)
        return std::nullopt;
    bool taken = false;
    // The callback runs only if a row matches, and that row sets taken.
    if (!db->forEach(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 <> ? LIMIT 1")
                         .arg(SupplierTable::name, SupplierColumn::name, SupplierColumn::id),
                     {name, except}, [&](const SqlConnection::Row&) { taken = true; }))
        return std::nullopt;
    return taken;
}

bool addSupplier(const NewSupplier& s) {
    const auto db = deskConnection();
    if (!db)
        return false;
    // A prepayment counts as typed when its box is not empty. Without one, 0.0 is stored with a
    // null day. The name is bound as given, while the other empty texts become null through
    // textOrNull.
    const bool prepaid = !s.prepayment.isEmpty();
    return db->execute(QStringLiteral("INSERT INTO %1 (%2, %3, 供货商电话, 供货商地址, 供应商品, "
                                      "预存款, 预存时间, 业务员姓名, 业务员电话, 业务员手机) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                           .arg(SupplierTable::name, SupplierColumn::name, SupplierColumn::mnemonic),
                       {s.name, textOrNull(s.mnemonic), textOrNull(s.phone), textOrNull(s.address),
                        textOrNull(s.goods), prepaid ? parseNumber(s.prepayment) : 0.0,
                        prepaid ? dayValue(s.prepaidOn) : QVariant(), textOrNull(s.salesman),
                        textOrNull(s.salesmanPhone), textOrNull(s.salesmanMobile)});
}

// Reads the old name, updates the details by id, then renames that supplier's purchase and return
// rows. All of this runs in one transaction.
WriteOutcome updateSupplier(qint64 id, const SupplierDetails& d) {
    const auto db = deskConnection();
    if (!db)
        return WriteOutcome::Failed;
    // The row is kept by id, the only key known before the old name is read.
    keepListedSupplier(SupplierColumn::id, id);
    DbTransaction transaction(db);
    if (!transaction.active())
        return WriteOutcome::Failed;
    // The old name is read inside the transaction, before the UPDATE overwrites it, because the
    // record rows are still matched by that name.
    const QVariant former =
        db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(SupplierColumn::name, SupplierTable::name, SupplierColumn::id),
                   {id});
    // An invalid QVariant means no row has this id.
    if (!former.isValid())
        return WriteOutcome::NoSupplier;
    // The details are written as given, so an empty box stores "" here, unlike addSupplier, which
    // stores null.
    if (!db->execute(
            QStringLiteral("UPDATE %1 SET %2 = ?, 供货商电话 = ?, 供货商地址 = ?, "
                           "%3 = ?, 供应商品 = ?, 业务员姓名 = ?, 业务员电话 = ?, "
                           "业务员手机 = ? WHERE %4 = ?")
                .arg(SupplierTable::name, SupplierColumn::name, SupplierColumn::mnemonic, SupplierColumn::id),
            {d.name, d.phone, d.address, d.mnemonic, d.goods, d.salesman, d.salesmanPhone, d.salesmanMobile,
             id}))
        return WriteOutcome::Failed;
    if (db->changes() != 1)
        return WriteOutcome::NoSupplier;
    // The records name their supplier: they follow a new name.
    const QString formerName = former.toString();
    // The record rows are kept for the grids only when the name really changes.
    if (formerName != d.name)
        keepListedRecordsOf(formerName);
    // Both record tables are renamed in the same transaction. If either UPDATE fails, the function
    // returns Failed before commit.
    if (formerName != d.name && (!db->execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                                  .arg(PurchaseTable::name, PurchaseColumn::supplier),
                                              {d.name, formerName}) ||
                                 !db->execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                                  .arg(ReturnTable::name, ReturnColumn::supplier),
                                              {d.name, formerName})))
        return WriteOutcome::Failed;
    return transaction.commit() ? WriteOutcome::Done : WriteOutcome::Failed;
}

// Deletes the supplier row first, then every purchase and return row that names it, all in one
// transaction.
WriteOutcome deleteSupplier(const QString& name) {
    const auto db = deskConnection();
    if (!db)
        return WriteOutcome::Failed;
    keepListedSupplier(SupplierColumn::name, name);
    // Record rows are kept before the transaction starts, just like the supplier row.
    keepListedRecordsOf(name);
    DbTransaction transaction(db);
    if (!transaction.active())
        return WriteOutcome::Failed;
    if (!db->execute(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(SupplierTable::name, SupplierColumn::name),
            {name}))
        return WriteOutcome::Failed;
    // When no supplier had the name, the function stops here and no record rows are touched.
    if (db->changes() == 0)
        return WriteOutcome::NoSupplier;
    // The records are matched by the supplier's name, the only link between these tables.
    if (!db->execute(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(PurchaseTable::name, PurchaseColumn::supplier),
            {name}) ||
        !db->execute(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(ReturnTable::name, ReturnColumn::supplier),
            {name}))
        return WriteOutcome::Failed;
    return transaction.commit() ? WriteOutcome::Done : WriteOutcome::Failed;
}

WriteOutcome writePurchase(const MoneyChange& change, const LedgerRecord& r) {
    // The typed amount is converted by parseNumber and the day by dayValue. The voucher number is
    // written only for purchases.
    return writeWithRecord(change, r.supplier,
                           QStringLiteral("INSERT INTO %1 (%2, 进货单据号, 进货商品, 进货金额, %3) "
                                          "VALUES (?, ?, ?, ?, ?)")
                               .arg(PurchaseTable::name, PurchaseColumn::supplier, PurchaseColumn::day),
                           {r.supplier, r.voucher, r.goods, parseNumber(r.amount), dayValue(r.day)});
}

WriteOutcome writeReturn(const MoneyChange& change, const LedgerRecord& r) {
    // The return table has no voucher column, and its columns come in a different order from the
    // purchase insert.
    return writeWithRecord(change, r.supplier,
                           QStringLiteral("INSERT INTO %1 (%2, 退货金额, %3, 退货商品) "
                                          "VALUES (?, ?, ?, ?)")
                               .arg(ReturnTable::name, ReturnColumn::supplier, ReturnColumn::day),
                           {r.supplier, parseNumber(r.amount), dayValue(r.day), r.goods});
}

RowFilter suppliersByMnemonic(const QString& text) {
    // The same clause as supplierByMnemonic, as a filter for the grid instead of a single lookup.
    return {kMnemonicLike, {likeContains(text)}};
}

RowFilter noLedgerRecords() {
    // The where-clause "0" is always false, so the listing shows no rows.
    return {QStringLiteral("0"), {}};
}

RowFilter recordsOfSupplier(LedgerBook book, const QString& supplier) {
    return {quotedIdentifier(supplierField(book)) + QStringLiteral(" = ?"), {supplier}};
}

RowFilter recordsBetween(LedgerBook book, const QDate& start, const QDate& end) {
    // dayRangeFilter is applied to the day column of the chosen table.
    return dayRangeFilter(dateField(book), start, end);
}

RowFilter recordsOfSupplierBetween(LedgerBook book, const QDate& start, const QDate& end,
                                   const QString& supplier) {
    const RowFilter range = recordsBetween(book, start, end);
    const RowFilter named = recordsOfSupplier(book, supplier);
    // The range parameters come first and the supplier last, matching the placeholder order of the
    // joined clause.
    return {range.where + QStringLiteral(" AND ") + named.where, range.params + named.params};
}
