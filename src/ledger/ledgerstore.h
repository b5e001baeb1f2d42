#pragma once
// The ledger's reads and writes of its three tables: suppliers
// (gonghuoshangjilu), purchases (jinhuojilu) and returns (tuihuojilu). A
// purchase or return row names its supplier by 供货商名称. Every value is a
// bound parameter; writes that belong together run in one transaction.
#include "ledger/ledgermoney.h"
#include "platform/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

struct SupplierRow {
    qint64 id = 0;
    QString name;
    QString mnemonic;
    QString phone;
    QString address;
    QString goods;
    double prepayment = 0;
    double total = 0;
    double balance = 0;
    double debt = 0;
    QString salesman;
    QString salesmanPhone;
    QString salesmanMobile;

    ShownMoney shownMoney() const;
};

// A lookup: ok false when the query could not run; row empty when nothing matched.
struct SupplierLookup {
    bool ok = false;
    std::optional<SupplierRow> row;
};

SupplierLookup supplierNamed(const QString& name);
// The first supplier, in stored order, whose mnemonic contains the text.
SupplierLookup supplierByMnemonic(const QString& text);
// The first, in stored order, whose mnemonic begins with the text.
SupplierLookup supplierByMnemonicPrefix(const QString& text);

// Every supplier name in stored order; none when the table cannot be read.
std::optional<QStringList> supplierNames();

// Whether a supplier other than `except` (0: any) is named so; none when unreadable.
std::optional<bool> supplierNameTaken(const QString& name, qint64 except = 0);

// A new supplier as typed: empty texts are not written; the prepayment and
// its day only when a prepayment is typed.
struct NewSupplier {
    QString name;
    QString mnemonic;
    QString phone;
    QString address;
    QString goods;
    QString prepayment;
    QDate prepaidOn;
    QString salesman;
    QString salesmanPhone;
    QString salesmanMobile;
};
bool addSupplier(const NewSupplier& supplier);

// The descriptive columns of a supplier (never its money).
struct SupplierDetails {
    QString name;
    QString phone;
    QString address;
    QString mnemonic;
    QString goods;
    QString salesman;
    QString salesmanPhone;
    QString salesmanMobile;
};
enum class WriteOutcome { Done, NoSupplier, Failed };
// Updates the supplier with the id; a new name is carried to its purchase and return rows.
WriteOutcome updateSupplier(qint64 id, const SupplierDetails& details);
// Deletes the supplier named so with its purchase and return rows.
WriteOutcome deleteSupplier(const QString& name);

struct LedgerRecord {
    QString supplier;
    QString voucher; // purchases only
    QString goods;
    QString amount; // as typed
    QDate day;
};
// The supplier's money change and the record row, together.
WriteOutcome writePurchase(const MoneyChange& change, const LedgerRecord& record);
WriteOutcome writeReturn(const MoneyChange& change, const LedgerRecord& record);

// The suppliers whose mnemonic contains the text, taken literally.
RowFilter suppliersByMnemonic(const QString& text);

// The record tables the query windows list.
enum class LedgerBook { Purchases, Returns };
// No record: the query windows' listing before a query.
RowFilter noLedgerRecords();
// The records of the supplier named so, of every date.
RowFilter recordsOfSupplier(LedgerBook book, const QString& supplier);
// The records of the days from start to end, both included.
RowFilter recordsBetween(LedgerBook book, const QDate& start, const QDate& end);
// Those of the supplier named so among them.
RowFilter recordsOfSupplierBetween(LedgerBook book, const QDate& start, const QDate& end,
                                   const QString& supplier);
