// The member totals the database keeps as members are written, and their
// making when a database without them is opened.
#include "membertotalscheck.h"
#include "programdir.h"

#include "services/memberdatabase.h"

#include <QTest>

namespace {

const QString kInsert =
    QStringLiteral("INSERT INTO huiyuanxinxi (卡号, 积分, 次数, 存储金额) VALUES (?, ?, ?, ?)");

// Every object under the totals' names, of any kind, as it was made.
QStringList keptSchema(SqlConnection& db) {
    QStringList objects;
    db.forEach(
        QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name LIKE 'huiyuanheji%' ORDER BY name"),
        {}, [&objects](const SqlConnection::Row& row) { objects << row.text(0) + u'|' + row.text(1); });
    return objects;
}

// The file as another build left it, written without our open: members,
// then the damage.
bool writeWithoutOurOpen(const TestProgramDir& dir, int members, const QStringList& damage) {
    const auto raw = SqlConnection::open(dir.databaseFile(), dir.config().databasePassword);
    if (!raw)
        return false;
    DbTransaction writing(raw);
    for (int i = 0; i < members; ++i)
        if (!raw->execute(kInsert, {QString::number(i), double(i % 500), double(i % 7),
                                    double((i * 7919) % 100000) / 100}))
            return false;
    for (const QString& sql : damage)
        if (!raw->execute(sql)) {
            qWarning("%s", qPrintable(sql));
            return false;
        }
    return writing.commit();
}

// A view under the totals' name, as another program may have put there,
// with the triggers in place.
const QStringList kView = {
    "DROP TABLE huiyuanheji",
    "CREATE VIEW huiyuanheji AS SELECT CAST(round(sum(积分) * 100) AS INTEGER) AS 积分, "
    "CAST(round(sum(次数) * 100) AS INTEGER) AS 次数, CAST(round(sum(存储金额) * 100) AS INTEGER) AS "
    "存储金额, 0 AS 未计个数, 0 AS 绝对合计 FROM huiyuanxinxi",
};

} // namespace

class TestMemberTotals : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // After every kind of write the kept totals are the members' sum.
    void keptTotalsFollowEveryWrite() {
        TestProgramDir dir;
        QVERIFY(dir.isValid());
        std::shared_ptr<SqlConnection> db;
        QVERIFY(openMemberDatabase(db));
        QCOMPARE(keptTotals(*db), MemberTotals{});
        struct Step {
            const char* what;
            QString sql;
            QVariantList params;
            qint64 leftOut;
        };
        const double drifted = 0.1 + 0.2; // 0.30000000000000004
        const Step steps[] = {
            {"a member", kInsert, {"A1", 120.0, 8.0, 12.34}, 0},
            {"a second", kInsert, {"A2", 16777216.0, 0.0, 7.25}, 0},
            {"negative values and sums of decimals", kInsert, {"A3", -5.5, drifted, -0.01}, 0},
            {"one column", "UPDATE huiyuanxinxi SET 积分 = 积分 + 30 WHERE 卡号 = 'A1'", {}, 0},
            {"two columns", "UPDATE huiyuanxinxi SET 存储金额 = 99.99, 次数 = 3 WHERE 卡号 = 'A2'", {}, 0},
            {"a column not totalled", "UPDATE huiyuanxinxi SET 姓名 = '张三'", {}, 0},
            {"less than a cent", "UPDATE huiyuanxinxi SET 积分 = 0.004 WHERE 卡号 = 'A1'", {}, 1},
            {"a text", "UPDATE huiyuanxinxi SET 次数 = 'abc' WHERE 卡号 = 'A2'", {}, 2},
            {"beyond a hundred billion", "UPDATE huiyuanxinxi SET 存储金额 = 2e11 WHERE 卡号 = 'A3'", {}, 3},
            {"whole cents again", "UPDATE huiyuanxinxi SET 积分 = 1, 次数 = 2, 存储金额 = 3", {}, 0},
            {"several at once",
             "INSERT INTO huiyuanxinxi (卡号, 积分, 存储金额) SELECT 卡号 || 'x', 积分 * 3, "
             "存储金额 + 0.05 FROM huiyuanxinxi",
             {},
             0},
            {"a member taken away", "DELETE FROM huiyuanxinxi WHERE 卡号 = 'A2'", {}, 0},
            {"values left out", "UPDATE huiyuanxinxi SET 积分 = 0.5e-3", {}, 5},
            {"a member with a value left out taken away",
             "DELETE FROM huiyuanxinxi WHERE 卡号 = 'A1'",
             {},
             4},
            {"every member", "DELETE FROM huiyuanxinxi", {}, 0},
        };
        for (const Step& step : steps) {
            QVERIFY2(db->execute(step.sql, step.params), step.what);
            const MemberTotals apart = sumTakenApart(*db);
            QCOMPARE(apart.leftOut, step.leftOut);
            QVERIFY2(keptTotals(*db) == apart, step.what);
        }
        QCOMPARE(keptTotals(*db), MemberTotals{});

        // A write undone takes its share back with it.
        {
            DbTransaction undone(db);
            QVERIFY(db->execute(kInsert, {"B1", 5.0, 1.0, 2.5}));
            QCOMPARE(keptTotals(*db).points, 500);
        }
        QCOMPARE(keptTotals(*db), MemberTotals{});
    }

    // A database without the totals (an older build's, a restored backup)
    // or with them spoilt gets them made anew at open; one as this build
    // makes it is opened as it is, with no pass over the members.
    void totalsAreMadeAtOpen_data() {
        QTest::addColumn<QStringList>("damage");
        QTest::addColumn<bool>("madeAnew");
        QTest::newRow("none kept") << QStringList{"DROP TRIGGER huiyuanheji_insert",
                                                  "DROP TRIGGER huiyuanheji_delete",
                                                  "DROP TRIGGER huiyuanheji_update", "DROP TABLE huiyuanheji"}
                                   << true;
        QTest::newRow("a trigger missing") << QStringList{"DROP TRIGGER huiyuanheji_update"} << true;
        QTest::newRow("no totals row") << QStringList{"DELETE FROM huiyuanheji"} << true;
        QTest::newRow("two totals rows")
            << QStringList{"INSERT INTO huiyuanheji SELECT * FROM huiyuanheji"} << true;
        QTest::newRow("a trigger of another make")
            << QStringList{"DROP TRIGGER huiyuanheji_insert",
                           "CREATE TRIGGER huiyuanheji_insert AFTER INSERT ON huiyuanxinxi BEGIN "
                           "UPDATE huiyuanheji SET 积分 = 积分 + new.积分; END"}
            << true;
        QTest::newRow("a view under the name, the triggers in place") << kView << true;
        QTest::newRow("an index under the name")
            << QStringList{"DROP TABLE huiyuanheji", "CREATE INDEX huiyuanheji ON huiyuanxinxi (积分)"}
            << true;
        QTest::newRow("a trigger under the name")
            << QStringList{"CREATE TRIGGER huiyuanheji AFTER INSERT ON huiyuanxinxi BEGIN "
                           "UPDATE huiyuanheji SET 积分 = 积分 + 1; END"}
            << true;
        QTest::newRow("as built") << QStringList{"UPDATE huiyuanheji SET 积分 = 积分 + 1"} << false;
    }
    void totalsAreMadeAtOpen() {
        QFETCH(QStringList, damage);
        QFETCH(bool, madeAnew);
        TestProgramDir dir;
        QVERIFY(dir.isValid());
        QStringList built;
        {
            std::shared_ptr<SqlConnection> shipped;
            QVERIFY(openMemberDatabase(shipped));
            built = keptSchema(*shipped);
        }
        QCOMPARE(built.size(), 4);
        QVERIFY(writeWithoutOurOpen(dir, 2000, damage));
        std::shared_ptr<SqlConnection> db;
        QVERIFY(openMemberDatabase(db));
        QCOMPARE(keptSchema(*db), built);
        const MemberTotals apart = sumTakenApart(*db);
        MemberTotals expected = apart;
        if (!madeAnew)
            expected.points += 1;
        QCOMPARE(keptTotals(*db), expected);
        // And kept from here on.
        QVERIFY(db->execute(kInsert, {"new", 1.0, 2.0, 3.0}));
        expected.points += 100;
        expected.uses += 200;
        expected.money += 300;
        expected.size += 600;
        QCOMPARE(keptTotals(*db), expected);
    }

    // Where the totals cannot be made at open, whichever statement of it
    // fails, the member writes go through without them and the totals are
    // added up from the members; a later open makes them.
    void withoutTheTotalsTheWritesGoThrough() {
        int statements = 0;
        for (int n = 0; n == 0 || n <= statements; ++n) {
            const QByteArray at = QStringLiteral("statement %1 of %2").arg(n).arg(statements).toUtf8();
            TestProgramDir dir;
            QVERIFY(dir.isValid());
            QVERIFY(writeWithoutOurOpen(dir, 20, kView));
            std::shared_ptr<SqlConnection> db;
            failNthStatement(n);
            const bool opened = openMemberDatabase(db);
            if (n == 0)
                statements = statementsRun();
            failNthStatement(0);
            // Not taken for the member database: the next open checks it again.
            if (!opened)
                QVERIFY2(openMemberDatabase(db), at.constData());
            const bool kept = keptSchema(*db).size() == 4;
            QVERIFY2(kept || db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                                       "'trigger' AND name LIKE 'huiyuanheji%'"))
                                     .toInt() == 0,
                     at.constData());
            QVERIFY2(db->execute(kInsert, {"new", 1.0, 2.0, 3.0}), at.constData());
            QVERIFY2(db->execute(QStringLiteral("UPDATE huiyuanxinxi SET 积分 = 积分 + 1")), at.constData());
            QVERIFY2(totalsAsListed(*db) == sumsOnly(sumTakenApart(*db)), at.constData());
            if (kept)
                QVERIFY2(keptTotals(*db) == sumTakenApart(*db), at.constData());
            db.reset();
            QVERIFY(openMemberDatabase(db));
            QCOMPARE(keptSchema(*db).size(), 4);
            QCOMPARE(keptTotals(*db), sumTakenApart(*db));
        }
        QVERIFY(statements > 5);
    }
};

QTEST_GUILESS_MAIN(TestMemberTotals)
#include "tst_membertotals.moc"
