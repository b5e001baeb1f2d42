// The card types a database lists: the shipped database's rows, and those
// an older database lacks, added when it is opened.
#include "programdir.h"

#include "platform/database.h"
#include "services/memberdatabase.h"

#include <QTest>

namespace {

// kaleixing's rows as "rowid|type", in stored order.
QStringList listedTypes(SqlConnection& db) {
    QStringList rows;
    db.forEach(QStringLiteral("SELECT rowid, 卡类型 FROM kaleixing ORDER BY rowid"), {},
               [&rows](const SqlConnection::Row& row) {
                   rows << QString::number(row.integer(0)) + QLatin1Char('|') + row.text(1);
               });
    return rows;
}

const QStringList kShipped = {"1|积分卡", "2|消费卡", "3|次数卡"};

} // namespace

class TestCardTypeList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The shipped database lists the three types, in this stored order.
    void shippedDatabaseListsEveryType() {
        TestProgramDir dir;
        QVERIFY(dir.isValid());
        const auto raw = SqlConnection::open(dir.databaseFile(), dir.config().databasePassword);
        QVERIFY(raw);
        QCOMPARE(listedTypes(*raw), kShipped);
    }

    // A database that lacks a type gets its row at open, after the rows
    // there and in the vocabulary's order; the rows there, a shop's own and
    // a repeated one included, stay as and where they are.
    void missingTypesAreAddedAtOpen_data() {
        QTest::addColumn<QStringList>("change");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("none missing") << QStringList() << kShipped;
        QTest::newRow("one missing") << QStringList{"DELETE FROM kaleixing WHERE 卡类型 = '消费卡'"}
                                     << QStringList{"1|积分卡", "3|次数卡", "4|消费卡"};
        QTest::newRow("none listed") << QStringList{"DELETE FROM kaleixing"} << kShipped;
        QTest::newRow("listed out of order")
            << QStringList{"DELETE FROM kaleixing", "INSERT INTO kaleixing VALUES ('次数卡')",
                           "INSERT INTO kaleixing VALUES ('积分卡')"}
            << QStringList{"1|次数卡", "2|积分卡", "3|消费卡"};
        QTest::newRow("a type of the shop's own")
            << QStringList{"DELETE FROM kaleixing WHERE 卡类型 = '次数卡'",
                           "INSERT INTO kaleixing VALUES ('会员卡')"}
            << QStringList{"1|积分卡", "2|消费卡", "3|会员卡", "4|次数卡"};
        QTest::newRow("listed twice") << QStringList{"INSERT INTO kaleixing VALUES ('积分卡')"}
                                      << QStringList{"1|积分卡", "2|消费卡", "3|次数卡", "4|积分卡"};
    }
    void missingTypesAreAddedAtOpen() {
        QFETCH(QStringList, change);
        QFETCH(QStringList, listed);
        TestProgramDir dir;
        QVERIFY(dir.isValid());
        {
            // The file as another build left it, written without our open.
            const auto raw = SqlConnection::open(dir.databaseFile(), dir.config().databasePassword);
            QVERIFY(raw);
            for (const QString& sql : change)
                QVERIFY2(raw->execute(sql), qPrintable(sql));
        }
        std::shared_ptr<SqlConnection> db;
        QVERIFY(openMemberDatabase(db));
        QCOMPARE(listedTypes(*db), listed);
        // The next open finds nothing to add.
        db.reset();
        QVERIFY(openMemberDatabase(db));
        QCOMPARE(listedTypes(*db), listed);
    }
};

QTEST_GUILESS_MAIN(TestCardTypeList)
#include "tst_cardtypelist.moc"
