#pragma once
// A purchase-ledger run: a fresh program directory, the front desk with its
// database objects open, a window to open the ledger from, the seams
// replaced, suppliers and records put straight into the database, and the
// ways a user picks, types and dates.
#include "backoffice/openers.h"
#include "deskfixture.h"
#include "ledger/openers.h"
#include "ledger/purchaseledgerwindow.h"
#include "ledger/suppliercombo.h"
#include "messagerecorder.h"
#include "platform/database.h"
#include "platform/numbertext.h"
#include "platform/ui/gridcontrol.h"
#include "programdir.h"
#include "testdata.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <memory>

class LedgerFixture {
public:
    LedgerFixture() : desk(std::make_unique<TestDesk>()), main(std::make_unique<QWidget>()) {
        ok = dir.isValid() && desk->isOpen();
        // The back office's menu opens the ledger, as the program wires it at start.
        setPurchaseLedgerOpener(&openPurchaseLedgerWindow);
    }
    ~LedgerFixture() {
        delete PurchaseLedgerWindow::current();
        setPurchaseLedgerOpener(nullptr);
        main.reset();
        desk.reset();
    }

    std::shared_ptr<SqlConnection> db() const { return desk->connection(); }

    bool addSupplier(const TestSupplier& s) { return storeSupplier(*db(), s) != 0; }
    bool addPurchase(const PurchaseRow& p) { return storePurchase(*db(), p) != 0; }
    bool addReturn(const ReturnRow& r) { return storeReturn(*db(), r) != 0; }

    // A supplier with these stored amounts and nothing else of note.
    bool addSupplierWith(const QString& name, const QString& mnemonic, double p, double t, double b,
                         double d) {
        TestSupplier s;
        s.name = name;
        s.mnemonic = mnemonic;
        s.prepayment = p;
        s.total = t;
        s.balance = b;
        s.debt = d;
        return addSupplier(s);
    }

    // "P/T/B/D" as stored, in plain decimal text; "none" when there is no such supplier.
    QString money(const QString& name) const {
        QString out = QStringLiteral("none");
        db()->forEach(QStringLiteral("select 预存款, 进货总金额, 进货余款, 进货欠款 from gonghuoshangjilu "
                                     "where 供货商名称 = ?"),
                      {name}, [&](const SqlConnection::Row& r) {
                          out = QStringList{numberText(r.number(0)), numberText(r.number(1)),
                                            numberText(r.number(2)), numberText(r.number(3))}
                                    .join(QLatin1Char('/'));
                      });
        return out;
    }
    // The rows of a query, each row's columns joined by "|".
    QStringList rows(const QString& sql, const QVariantList& params = {}) const {
        QStringList out;
        db()->forEach(sql, params, [&](const SqlConnection::Row& r) {
            QStringList cells;
            for (int i = 0; i < r.columnCount(); ++i) {
                const QVariant v = r.value(i);
                cells << (v.isNull()                        ? QStringLiteral("NULL")
                          : v.typeId() == QMetaType::Double ? numberText(v.toDouble())
                                                            : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        });
        return out;
    }
    int count(const QString& table) const {
        return db()->scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }

    PurchaseLedgerWindow* openLedger(QWidget* parent = nullptr) {
        return PurchaseLedgerWindow::open(parent ? parent : main.get());
    }

    // The user picks an item of the list.
    static void pick(SupplierCombo* combo, const QString& name) {
        const int index = combo->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
    // The user types letters into the combo's text, one key at a time.
    static void type(SupplierCombo* combo, const QString& letters) {
        QTest::keyClicks(combo->lineEdit(), letters);
    }
    // The user enters Chinese text into the combo's text, as an input method commits it.
    static void enter(SupplierCombo* combo, const QString& text) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(combo->lineEdit(), &commit);
    }
    // The user empties the combo's text.
    static void erase(SupplierCombo* combo) {
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    }
    // The user clicks a day in the date box's calendar.
    static void pickDay(QDateEdit* box, const QDate& day) {
        box->setDate(day);
        Q_EMIT box->calendarWidget()->clicked(day);
    }

    static QStringList rowTexts(const GridControl& grid, int row) {
        QStringList texts;
        for (int c = 0; c < grid.columnCount(); ++c)
            texts << grid.cellText(row, c);
        return texts;
    }

    TestProgramDir dir;
    MessageRecorder boxes;
    FakeClock clock{QDateTime(QDate(2010, 1, 7), QTime(9, 30))};
    FakeFileDialogs dialogs;
    std::unique_ptr<TestDesk> desk;
    std::unique_ptr<QWidget> main;
    bool ok = false;
};
