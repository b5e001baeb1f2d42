#pragma once
// What the purchase and the return windows share: choosing the supplier by
// picking or by pinyin initials, the boxes that show its money, the date
// text beside the date box, the refusal of a name that no supplier holds
// and how a write is told.
#include "ledger/ledgermoney.h"
#include "ledger/ledgerstore.h"

#include <QDate>
#include <QObject>

#include <optional>
#include <vector>

class QDateEdit;
class QLineEdit;
class QWidget;
class SupplierCombo;

struct SupplierFormBoxes {
    SupplierCombo* combo = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* phone = nullptr;   // none in the return window
    QLineEdit* address = nullptr; // none in the return window
    QLineEdit* prepayment = nullptr;
    QLineEdit* total = nullptr;
    QLineEdit* balance = nullptr;
    QLineEdit* debt = nullptr;
    QDateEdit* dateBox = nullptr;
    QLineEdit* dateText = nullptr;
    QLineEdit* amount = nullptr;
    std::vector<QLineEdit*> entries; // further boxes emptied after each write
    QString pickFailureTitle;        // of "没能查到相关数据！错误！"
};

class SupplierForm : public QObject {
    Q_OBJECT
public:
    SupplierForm(SupplierFormBoxes boxes, QWidget* window);

    // The first supplier whose mnemonic contains the typed text.
    void findSupplierByMnemonic(const QString& text);
    // The supplier of the combo's selected item, when there is one.
    void showPickedSupplier();
    // Empties the supplier boxes, the amount, the date text and the entries.
    void clear();

    // The supplier name shown; empty when none is.
    const QString& supplierName() const { return m_name; }
    // The money shown: empty texts when no supplier is shown.
    ShownMoney shownMoney() const;
    // Whether the name shown names a stored supplier.
    bool namesSupplier() const;
    // Whether a day was picked since the form was last emptied.
    bool dayPicked() const { return m_pickedDay.has_value(); }
    // "数据库连接错误！" under title: nothing was written.
    void showDatabaseFailure(const QString& title) const;
    // Tells the write's outcome under title; after success the form is
    // emptied and a picked supplier shown again with its new values.
    void finishWrite(WriteOutcome outcome, const QString& success, const QString& title,
                     const QString& noSupplier, const QString& noSupplierTitle);

private:
    void show(const SupplierRow& row);
    void showName(const QString& name);
    void showPickedDay(const QDate& day);

    SupplierFormBoxes m_boxes;
    // What the read-only boxes show, kept here and only written to them.
    QString m_name;
    std::optional<SupplierRow> m_shown;
    std::optional<QDate> m_pickedDay;
};
