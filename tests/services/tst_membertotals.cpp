// The member totals the database keeps as members are written, and their
// making when a database without them is opened.
#include "programdir.h"

#include "platform/database.h"
#include "services/memberdatabase.h"
#include "services/membertotals.h"

#include <QTest>

#include <cmath>

namespace {

struct Totals {
    qint64 points = 0; // hundredths
    qint64 uses = 0;
    qint64 money = 0;
    qint64 leftOut = 0;
    qint64 size = 0;
    bool operator==(const Totals&) const = default;
};

char* toString(const Totals& t) {
    return QTest::toString(QStringLiteral("points %1, uses %2, money %3, left out %4, size %5")
                               .arg(t.points)
                               .arg(t.uses)
                               .arg(t.money)
                               .arg(t.leftOut)
                               .arg(t.size));
}

// The members' values added up apart, in hundredths; a value that is not
// a number in whole cents, or is beyond a hundred billion, is counted apart.
Totals sumTakenApart(SqlConnection& db) {
    Totals t;
    db.forEach(QStringLiteral("SELECT 积分, 次数, 存储金额 FROM huiyuanxinxi"), {},
               [&t](const SqlConnection::Row& row) {
                   qint64* sums[] = {&t.points, &t.uses, &t.money};
                   for (int i = 0; i < 3; ++i) {
                       const QVariant v = row.value(i);
                       const bool number =
                           v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong;
                       const double hundredths = v.toDouble() * 100;
                       if (!number || std::fabs(hundredths) >= 1e13 ||
                           std::fabs(hundredths - std::round(hundredths)) > 1e-6) {
                           ++t.leftOut;
                           continue;
                       }
                       *sums[i] += std::llround(hundredths);
                       t.size += std::llabs(std::llround(hundredths));
                   }
               });
    return t;
}

Totals kept(SqlConnection& db) {
    Totals t;
    t.leftOut = -1;
    db.forEach(QStringLiteral("SELECT 积分, 次数, 存储金额, 未计个数, 绝对合计 FROM huiyuanheji"), {},
               [&t](const SqlConnection::Row& row) {
                   t = {row.integer(0), row.integer(1), row.integer(2), row.integer(3), row.integer(4)};
               });
    return t;
}

int keptObjects(SqlConnection& db) {
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN "
                               "('huiyuanheji', 'huiyuanheji_insert', 'huiyuanheji_delete', "
                               "'huiyuanheji_update')"))
        .toInt();
}

const QString kInsert =
    QStringLiteral("INSERT INTO huiyuanxinxi (卡号, 积分, 次数, 存储金额) VALUES (?, ?, ?, ?)");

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
        QCOMPARE(kept(*db), Totals{});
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
            const Totals apart = sumTakenApart(*db);
            QCOMPARE(apart.leftOut, step.leftOut);
            QVERIFY2(kept(*db) == apart, step.what);
        }
        QCOMPARE(kept(*db), Totals{});

        // A write undone takes its share back with it.
        {
            DbTransaction undone(db);
            QVERIFY(db->execute(kInsert, {"B1", 5.0, 1.0, 2.5}));
            QCOMPARE(kept(*db).points, 500);
        }
        QCOMPARE(kept(*db), Totals{});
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
        QTest::newRow("as built") << QStringList{"UPDATE huiyuanheji SET 积分 = 积分 + 1"} << false;
    }
    void totalsAreMadeAtOpen() {
        QFETCH(QStringList, damage);
        QFETCH(bool, madeAnew);
        TestProgramDir dir;
        QVERIFY(dir.isValid());
        {
            // The file as another build left it, written without our open.
            const auto raw = SqlConnection::open(dir.databaseFile(), dir.config().databasePassword);
            QVERIFY(raw);
            DbTransaction writing(raw);
            for (int i = 0; i < 2000; ++i)
                QVERIFY(raw->execute(kInsert, {QString::number(i), double(i % 500), double(i % 7),
                                               double((i * 7919) % 100000) / 100}));
            for (const QString& sql : damage)
                QVERIFY2(raw->execute(sql), qPrintable(sql));
            QVERIFY(writing.commit());
        }
        std::shared_ptr<SqlConnection> db;
        QVERIFY(openMemberDatabase(db));
        QCOMPARE(keptObjects(*db), 4);
        const Totals apart = sumTakenApart(*db);
        Totals expected = apart;
        if (!madeAnew)
            expected.points += 1;
        QCOMPARE(kept(*db), expected);
        // And kept from here on.
        QVERIFY(db->execute(kInsert, {"new", 1.0, 2.0, 3.0}));
        expected.points += 100;
        expected.uses += 200;
        expected.money += 300;
        expected.size += 600;
        QCOMPARE(kept(*db), expected);
    }
};

QTEST_GUILESS_MAIN(TestMemberTotals)
#include "tst_membertotals.moc"
