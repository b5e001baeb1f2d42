/*
 * Checks Statement, the wrapper around prepared SQL statements on a SqlConnection: how one bound
 * value reads back through each typed accessor, how reset, move and finish change a statement, how
 * a failed prepare differs from a failed step, and how runPragma, transactionOpen and
 * DbTransaction behave. init gives every test its own program directory and open connection.
 * cleanup switches the failNthStatement fault seam off and drops the connection before the
 * directory, so no test inherits an injected fault or an open database.
 */
#include "platform/statement.h"
#include "programdir.h"

#include <QTest>

#include <limits>

class TestStatement : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    std::shared_ptr<SqlConnection> m_db;

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        m_db = SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword);
        QVERIFY(m_db);
    }
    // The seam is set through a free function rather than on m_db, so turning it off here also
    // covers a test that stopped between arming and disarming it.
    void cleanup() {
        failNthStatement(0);
        m_db.reset();
        m_dir.reset();
    }

    void bindsAsExecuteDoes_data() {
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<double>("number");
        // 2^53 + 1 has no exact double: the integer read keeps it, while the number read gives the
        // nearest double, 2^53.
        QTest::newRow("integer") << QVariant(qint64(9007199254740993)) << false << "9007199254740993"
                                 << qint64(9007199254740993) << 9007199254740992.0;
        QTest::newRow("bool") << QVariant(true) << false << "1" << qint64(1) << 1.0;
        // Reading 2.5 as an integer drops the fraction. Text without leading digits reads as 0,
        // and a day binds as ISO text whose integer read is its leading year digits.
        QTest::newRow("double") << QVariant(2.5) << false << "2.5" << qint64(2) << 2.5;
        QTest::newRow("text") << QVariant(QStringLiteral("张三 7")) << false << "张三 7" << qint64(0) << 0.0;
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << false << "" << qint64(0) << 0.0;
        QTest::newRow("null") << QVariant() << true << QString() << qint64(0) << 0.0;
        QTest::newRow("day") << QVariant(QDate(2024, 2, 29)) << false << "2024-02-29" << qint64(2024)
                             << 2024.0;
        // The zero day binds as NULL, not as its date text.
        QTest::newRow("zero day") << QVariant(QDate(1899, 12, 30)) << true << QString() << qint64(0) << 0.0;
    }
    void bindsAsExecuteDoes() {
        QFETCH(QVariant, bound);
        QFETCH(bool, isNull);
        QFETCH(QString, text);
        QFETCH(qint64, integer);
        QFETCH(double, number);
        // All five placeholders are ?1, so the single bound value is read five different ways.
        Statement stmt(*m_db, QStringLiteral("SELECT ?1, ?1, ?1, ?1, ?1"));
        QVERIFY(stmt.valid());
        stmt.bind({bound});
        QVERIFY(stmt.step());
        QCOMPARE(stmt.columnCount(), 5);
        QCOMPARE(stmt.isNull(0), isNull);
        QCOMPARE(stmt.text(1), text);
        // NULL must read as a null QString, not merely an empty one; this is what separates the
        // null row from the empty-text row, which compare equal above.
        if (isNull)
            QVERIFY(stmt.text(1).isNull());
        QCOMPARE(stmt.integer(2), integer);
        QCOMPARE(stmt.number(3), number);
        // The stored bytes, and no bytes at all for NULL.
        QCOMPARE(QString::fromUtf8(stmt.utf8(4)), text);
        QCOMPARE(stmt.utf8(4).isNull(), isNull);
        QVERIFY(!stmt.step());
        QVERIFY(!stmt.failed());
    }

    // One statement serves many lookups: reset keeps it, a new binding replaces the old.
    void resetStepsAgainWithNewBindings() {
        // Trace: 3 gives a row holding 6, -1 fails the WHERE and gives no row, and 40 gives 80.
        Statement stmt(*m_db, QStringLiteral("SELECT ?1 * 2 WHERE ?1 > 0"));
        QVERIFY(stmt.valid());
        for (const qint64 key : {qint64(3), qint64(-1), qint64(40)}) {
            stmt.bind(1, key);
            QCOMPARE(stmt.step(), key > 0);
            if (key > 0)
                QCOMPARE(stmt.value(0), QVariant(key * 2));
            QVERIFY(!stmt.failed());
            stmt.reset();
        }
        // A moved statement still runs; the one it came from holds none.
        Statement moved = std::move(stmt);
        QVERIFY(!stmt.valid());
        QVERIFY(!stmt.step());
        moved.bind(1, 5);
        QVERIFY(moved.step());
        QCOMPARE(moved.integer(0), 10);
        // finish releases the statement while the object stays; afterwards it behaves like the
        // moved-from one.
        moved.finish();
        QVERIFY(!moved.valid());
        QVERIFY(!moved.step());
    }

    void errorsAreToldApart() {
        // Not prepared: no rows, and not a failed step either.
        Statement broken(*m_db, QStringLiteral("SELECT FROM nowhere"));
        QVERIFY(!broken.valid());
        QVERIFY(!broken.step());
        QVERIFY(!broken.failed());

        // The fault seam counts the prepare as a statement.
        failNthStatement(1);
        // With the seam set to 1, the very next statement fails, and here that is this prepare.
        Statement faulted(*m_db, QStringLiteral("SELECT 1"));
        QVERIFY(!faulted.valid());
        QCOMPARE(statementsRun(), 1);
        failNthStatement(0);

        // A step that fails is not the end of the rows.
        Statement overflow(*m_db, QStringLiteral("SELECT abs(?)"));
        QVERIFY(overflow.valid());
        // abs of the smallest 64-bit integer has no 64-bit result, so the step fails. reset clears
        // the failed flag, and the same statement then serves -4.
        overflow.bind(1, std::numeric_limits<qint64>::min());
        QVERIFY(!overflow.step());
        QVERIFY(overflow.failed());
        overflow.reset();
        QVERIFY(!overflow.failed());
        overflow.bind(1, -4);
        QVERIFY(overflow.step());
        QCOMPARE(overflow.integer(0), 4);
    }

    void pragmasAndTransactionState() {
        failNthStatement(0);
        QCOMPARE(runPragma(*m_db, "PRAGMA cache_size = -1234"), 0);
        QCOMPARE(runPragma(*m_db, "PRAGMA cache_size"), -1234);
        // Housekeeping, not a statement of the data.
        QCOMPARE(statementsRun(), 0);

        QVERIFY(!transactionOpen(*m_db));
        {
            DbTransaction writing(m_db);
            QVERIFY(writing.active());
            QVERIFY(transactionOpen(*m_db));
            QVERIFY(writing.commit());
            QVERIFY(!transactionOpen(*m_db));
        }
        {
            // Leaving scope without a commit must still leave no transaction open.
            DbTransaction dropped(m_db);
            QVERIFY(transactionOpen(*m_db));
        }
        QVERIFY(!transactionOpen(*m_db));
    }
};

QTEST_GUILESS_MAIN(TestStatement)
#include "tst_statement.moc"
