#define SQLITE_HAS_CODEC 1
#include "platform/database.h"
#include "platform/storeddate.h"
#include "programdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <optional>

class TestDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    Connection m_conn;
    RecordSet m_rs;

    void addMember(const QString& card, const QString& name, const QString& mnemonic = {}) {
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        m_rs.addNew();
        m_rs.writeText(QStringLiteral("卡号"), card);
        m_rs.writeText(QStringLiteral("姓名"), name);
        m_rs.writeText(QStringLiteral("助记码"), mnemonic);
        QVERIFY(m_rs.store());
        m_rs.close();
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(m_conn.connect(m_dir->databaseFile(), m_dir->config().databasePassword));
        m_rs.bind(&m_conn);
    }
    void cleanup() {
        m_rs.close();
        m_conn.disconnect();
        m_dir.reset();
    }

    void opensOnlyWithItsKey() {
        DatabaseHandle h;
        QVERIFY(!h.open(m_dir->databaseFile(), QStringLiteral("wrongkey")));
        QVERIFY(!h.open(m_dir->file(QStringLiteral("dasj/missing.mdb")), m_dir->config().databasePassword));
        QVERIFY(!QFile::exists(m_dir->file(QStringLiteral("dasj/missing.mdb"))));
        QVERIFY(h.open(m_dir->databaseFile(), m_dir->config().databasePassword));
        // The three objects share one connection.
        QCOMPARE(h.connection().get(), m_conn.connection().get());
        QVERIFY(h.open(m_dir->databaseFile(), m_dir->config().databasePassword));
    }

    // Readers open with the key derived from the passphrase once: it must
    // be the file's own, or every reader pays the derivation again.
    void readersOpenWithTheDerivedKey() {
        const auto c = m_conn.connection();
        const QString raw = c->readerKey();
        QVERIFY(raw.startsWith(QStringLiteral("x'")) && raw.endsWith(u'\'') && raw.size() == 67);
        QCOMPARE(c->readerKey(), raw);
        sqlite3* db = nullptr;
        QCOMPARE(
            sqlite3_open_v2(m_dir->databaseFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        const QByteArray k = raw.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
        applyCipherSettings(db);
        const int opened = sqlite3_exec(db, "SELECT count(*) FROM yonghu", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        QCOMPARE(opened, SQLITE_OK);
        const auto reader = c->openReader();
        QVERIFY(reader);
        QCOMPARE(reader->scalar(QStringLiteral("select count(*) from yonghu")).toInt(), 2);
        QVERIFY(reader->readerKey().isEmpty());
    }

    void operatorsListInStoredOrder() {
        DatabaseHandle h;
        QVERIFY(h.open(m_dir->databaseFile(), m_dir->config().databasePassword));
        const int set = h.query(QStringLiteral("select * from yonghu order by rowid"));
        QVERIFY(set > 0);
        QStringList names;
        for (h.first(set); !h.atEnd(set); h.next(set))
            names << h.readText(set, QStringLiteral("用户名"));
        QCOMPARE(names, QStringList({QStringLiteral("超级管理员"), QStringLiteral("前台服务员")}));
        // Reading past the end gives empty values, not a crash.
        QVERIFY(!h.read(set, QStringLiteral("用户名")).isValid());
        QVERIFY(!h.read(set, 1).isValid());
        h.closeSet(set);
        QCOMPARE(h.query(QStringLiteral("select * from no_such_table")), 0);
    }

    void readsByNameAndPosition() {
        addMember(QStringLiteral("100"), QStringLiteral("张三"), QStringLiteral("zs"));
        DatabaseHandle h;
        QVERIFY(h.open(m_dir->databaseFile(), m_dir->config().databasePassword));
        const int set = h.query(QStringLiteral("select * from huiyuanxinxi"));
        QCOMPARE(h.read(set, 2).toString(), QStringLiteral("zs"));
        QCOMPARE(h.read(set, 4).toString(), QStringLiteral("100"));
        QCOMPARE(h.read(set, 5).toString(), QStringLiteral("张三"));
        QCOMPARE(h.read(set, QStringLiteral("积分")).toDouble(), 0.0);
    }

    void valuesAreBoundNotSpliced() {
        const QString tricky = QStringLiteral("O'Brien\"; drop table yonghu; --");
        addMember(QStringLiteral("1'2"), tricky);
        QVERIFY(
            m_rs.open(QStringLiteral("select * from huiyuanxinxi where 姓名 = ?"), RecordSet::Sql, {tricky}));
        QCOMPARE(m_rs.recordCount(), 1);
        QCOMPARE(m_rs.readText(QStringLiteral("卡号")), QStringLiteral("1'2"));
        m_rs.close();
        QVERIFY(m_rs.open(QStringLiteral("yonghu"), RecordSet::Table));
        QCOMPARE(m_rs.recordCount(), 2);
    }

    void likeMatchesTextLiterally_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("hits");
        QTest::newRow("percent") << "%" << 1;
        QTest::newRow("underscore") << "_" << 1;
        QTest::newRow("backslash") << "\\" << 1;
        QTest::newRow("plain") << "a" << 3;
        QTest::newRow("upper case finds lower") << "A%" << 1;
    }
    void likeMatchesTextLiterally() {
        QFETCH(QString, typed);
        QFETCH(int, hits);
        addMember(QStringLiteral("1"), QStringLiteral("a%b"));
        addMember(QStringLiteral("2"), QStringLiteral("a_b"));
        addMember(QStringLiteral("3"), QStringLiteral("ab\\"));
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi where 姓名 like ? escape '\\'"),
                          RecordSet::Sql, {likeContains(typed)}));
        QCOMPARE(m_rs.recordCount(), hits);
    }

    void findMovesToTheCardFromTheCurrentRow() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        addMember(QStringLiteral("1001"), QStringLiteral("乙"));
        addMember(QStringLiteral("200"), QStringLiteral("丙"));
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        QVERIFY(m_rs.find(QStringLiteral("1001")));
        QCOMPARE(m_rs.readText(QStringLiteral("姓名")), QStringLiteral("乙"));
        m_rs.next();
        QCOMPARE(m_rs.readText(QStringLiteral("姓名")), QStringLiteral("丙"));
        // From here on the earlier card is not found.
        QVERIFY(!m_rs.find(QStringLiteral("100")));
        QVERIFY(m_rs.atEnd());
        QCOMPARE(m_rs.readText(QStringLiteral("姓名")), QString());
        QCOMPARE(m_rs.readNumber(QStringLiteral("积分")), 0.0);
        QCOMPARE(m_rs.readDate(QStringLiteral("到期时间")).date(), QDate(1899, 12, 30));
        m_rs.writeText(QStringLiteral("姓名"), QStringLiteral("ignored"));
        QVERIFY(m_rs.store());
        m_rs.first();
        QVERIFY(m_rs.find(QStringLiteral("100")));
        QCOMPARE(m_rs.readText(QStringLiteral("姓名")), QStringLiteral("甲"));
    }

    void writesAreStoredByCloseAndMoves() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        addMember(QStringLiteral("101"), QStringLiteral("乙"));
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        m_rs.writeNumber(QStringLiteral("积分"), 8);
        m_rs.next(); // the move stores the first row
        m_rs.writeNumber(QStringLiteral("积分"), 9);
        QVERIFY(m_rs.close()); // close stores the second
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        QCOMPARE(m_rs.readNumber(QStringLiteral("积分")), 8.0);
        m_rs.next();
        QCOMPARE(m_rs.readNumber(QStringLiteral("积分")), 9.0);
    }

    void datesAndTheZeroDate() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        QCOMPARE(m_rs.readDate(QStringLiteral("到期时间")), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        m_rs.writeDate(QStringLiteral("开卡时间"), QDateTime(QDate(2010, 1, 5), QTime(23, 59, 1)),
                       RecordSet::DayOnly);
        m_rs.writeDate(QStringLiteral("到期时间"), QDateTime(QDate(2011, 2, 3), QTime(4, 5, 6)),
                       RecordSet::FullDate);
        m_rs.writeDate(QStringLiteral("最后一次消费时间"), zeroDateTime(), RecordSet::DayOnly);
        QVERIFY(m_rs.store());
        m_rs.close();
        const auto c = m_conn.connection();
        QCOMPARE(c->scalar(QStringLiteral("select 开卡时间 from huiyuanxinxi")).toString(),
                 QStringLiteral("2010-01-05"));
        QCOMPARE(c->scalar(QStringLiteral("select 到期时间 from huiyuanxinxi")).toString(),
                 QStringLiteral("2011-02-03 04:05:06"));
        QVERIFY(c->scalar(QStringLiteral("select 最后一次消费时间 from huiyuanxinxi")).isNull());
        // Whole-day ranges include both ends.
        QCOMPARE(c->scalar(QStringLiteral(
                               "select count(*) from huiyuanxinxi where 开卡时间 >= ? and 开卡时间 <= ?"),
                           {QDate(2010, 1, 5), QDate(2010, 1, 5)})
                     .toInt(),
                 1);
    }

    // Stored days and times are read at the fixed places of their digits;
    // any other shape holds no day, and a time of another shape counts as
    // the start of the day.
    void storedDatesReadAtFixedPlaces_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        const QDate jan4(2010, 1, 4);
        const QTime midnight(0, 0);
        QTest::newRow("full time") << QStringLiteral("2010-01-04 23:59:59") << jan4 << QTime(23, 59, 59);
        QTest::newRow("day only") << QStringLiteral("2010-01-04") << jan4 << midnight;
        QTest::newRow("blanks around") << QStringLiteral(" 2010-01-04 08:09:10 ") << jan4 << QTime(8, 9, 10);
        QTest::newRow("last day") << QStringLiteral("9999-12-31") << QDate(9999, 12, 31) << midnight;
        QTest::newRow("last second") << QStringLiteral("9999-12-31 23:59:59") << QDate(9999, 12, 31)
                                     << QTime(23, 59, 59);
        QTest::newRow("time without zeros") << QStringLiteral("2010-01-04 3:5:9") << jan4 << midnight;
        QTest::newRow("time with T") << QStringLiteral("2010-01-04T23:59:59") << jan4 << midnight;
        QTest::newRow("time with fraction") << QStringLiteral("2010-01-04 23:59:59.5") << jan4 << midnight;
        QTest::newRow("hour 24") << QStringLiteral("2010-01-04 24:00:00") << jan4 << midnight;
        QTest::newRow("no minutes") << QStringLiteral("2010-01-04 23:59") << jan4 << midnight;
        QTest::newRow("day without zeros") << QStringLiteral("2010-1-4") << QDate() << midnight;
        QTest::newRow("no such day") << QStringLiteral("2010-02-30") << QDate() << midnight;
        QTest::newRow("month 13") << QStringLiteral("2010-13-01") << QDate() << midnight;
        QTest::newRow("year 0") << QStringLiteral("0000-01-01") << QDate() << midnight;
        QTest::newRow("no separators") << QStringLiteral("20100104") << QDate() << midnight;
        QTest::newRow("letter") << QStringLiteral("2010-01-0a") << QDate() << midnight;
        QTest::newRow("full-width digits") << QStringLiteral("２０１０-01-04") << QDate() << midnight;
        QTest::newRow("shown day") << QStringLiteral("2010年1月4日") << QDate() << midnight;
        QTest::newRow("empty") << QString() << QDate() << midnight;
    }
    void storedDatesReadAtFixedPlaces() {
        QFETCH(QString, stored);
        QFETCH(QDate, day);
        QFETCH(QTime, time);
        const StoredDate read = parseStoredDate(stored);
        QCOMPARE(read.day, day);
        QCOMPARE(storedDay(stored), day);
        if (day.isValid()) {
            QCOMPARE(read.time, time);
            QCOMPARE(readStoredDate(stored), QDateTime(day, time));
        } else {
            QCOMPARE(readStoredDate(stored), zeroDateTime());
        }
    }

    void orderedAndReadOnlySets() {
        for (const char* name : {"苹果", "香蕉", "橙子"}) {
            QVERIFY(m_conn.execute(QStringLiteral("insert into shangpinjilu values (?)"),
                                   {QString::fromUtf8(name)}));
        }
        QVERIFY(m_rs.open(QStringLiteral("select * from shangpinjilu order by 商品名称 collate PINYIN")));
        QStringList names;
        for (; !m_rs.atEnd(); m_rs.next())
            names << m_rs.readText(QStringLiteral("商品名称"));
        QCOMPARE(names,
                 QStringList({QStringLiteral("橙子"), QStringLiteral("苹果"), QStringLiteral("香蕉")}));
        QCOMPARE(m_rs.recordCount(), 3);
        m_rs.close();

        QVERIFY(m_rs.open(QStringLiteral("select count(*) as 合计 from shangpinjilu")));
        QCOMPARE(m_rs.readNumber(QStringLiteral("合计")), 3.0);
        m_rs.writeNumber(QStringLiteral("合计"), 9);
        QVERIFY(!m_rs.store());
    }

    void deleteAndTransactions() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        const auto c = m_conn.connection();
        {
            DbTransaction tx(c);
            QVERIFY(tx.active());
            QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
            QVERIFY(m_rs.deleteCurrent());
            QVERIFY(!m_rs.deleteCurrent());
            m_rs.close();
            QCOMPARE(c->scalar(QStringLiteral("select count(*) from huiyuanxinxi")).toInt(), 0);
        } // not committed: rolled back
        QCOMPARE(c->scalar(QStringLiteral("select count(*) from huiyuanxinxi")).toInt(), 1);
        {
            DbTransaction tx(c);
            QVERIFY(c->execute(QStringLiteral("delete from huiyuanxinxi")));
            QVERIFY(tx.commit());
        }
        QCOMPARE(c->scalar(QStringLiteral("select count(*) from huiyuanxinxi")).toInt(), 0);
        // An autonumber is never given twice.
        addMember(QStringLiteral("101"), QStringLiteral("乙"));
        QCOMPARE(c->scalar(QStringLiteral("select ID from huiyuanxinxi")).toInt(), 2);
    }

    // Keys come back ascending whatever order the scan visits them in:
    // here the mnemonic index, whose order is not the keys' order.
    void rowKeysAscending_data() {
        QTest::addColumn<QList<qint64>>("ids");
        QList<qint64> dense;
        for (qint64 id = 1; id <= 300; ++id)
            dense << (id * 7919) % 301; // 0..300 shuffled, 0 left out below
        dense.removeAll(0);
        dense << -3 << -1;
        QTest::newRow("dense, some below zero") << dense;
        QTest::newRow("sparse") << QList<qint64>{qint64(1) << 50, 9, qint64(1) << 40, -(qint64(1) << 45), 2};
        QTest::newRow("one") << QList<qint64>{42};
    }
    void rowKeysAscending() {
        QFETCH(QList<qint64>, ids);
        const auto c = m_conn.connection();
        for (const qint64 id : ids)
            QVERIFY(c->execute(QStringLiteral("insert into huiyuanxinxi (ID, 卡号, 助记码) values (?, ?, ?)"),
                               {id, QString::number(id), QStringLiteral("k%1").arg(-id)}));
        std::vector<qint64> expected(ids.begin(), ids.end());
        std::sort(expected.begin(), expected.end());
        const auto byIndex = QStringLiteral("huiyuanxinxi INDEXED BY huiyuanxinxi_助记码");
        QCOMPARE(c->rowKeys(byIndex, QStringLiteral("助记码 LIKE 'k%'")), std::optional(expected));
        QCOMPARE(c->rowKeys(QStringLiteral("huiyuanxinxi")), std::optional(expected));
        QCOMPARE(c->rowKeys(byIndex, QStringLiteral("助记码 = ?"), {QStringLiteral("none")}),
                 std::optional(std::vector<qint64>()));
        QVERIFY(!c->rowKeys(QStringLiteral("no_such_table")));
    }

    void failedWritesReport() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        // Card numbers are unique.
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        m_rs.addNew();
        m_rs.writeText(QStringLiteral("卡号"), QStringLiteral("100"));
        QVERIFY(!m_rs.store());
        m_rs.close();
        QVERIFY(m_conn.execute(QStringLiteral("create trigger nodel before delete on huiyuanxinxi "
                                              "begin select raise(abort, 'refused'); end")));
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        QVERIFY(!m_rs.deleteCurrent());
        QCOMPARE(m_rs.recordCount(), 1);
    }

    // Stepping a set row by row runs the same few statements for every row:
    // kept on the connection, reset between the calls, never one per row.
    void rowModeKeepsItsStatements() {
        const auto c = m_conn.connection();
        for (int i = 0; i < 40; ++i)
            QVERIFY(c->execute(QStringLiteral("insert into huiyuanxinxi (卡号, 姓名) values (?, ?)"),
                               {QStringLiteral("K%1").arg(i), QStringLiteral("名%1").arg(i)}));
        const auto kept = [&c] {
            int count = 0;
            for (sqlite3_stmt* s = sqlite3_next_stmt(c->handle(), nullptr); s;
                 s = sqlite3_next_stmt(c->handle(), s)) {
                if (sqlite3_stmt_busy(s))
                    return -1; // a statement left stepped holds the file
                ++count;
            }
            return count;
        };
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi where 卡号 like 'K%'")));
        QStringList names;
        int afterTwo = 0;
        for (; !m_rs.atEnd(); m_rs.next()) {
            names << m_rs.readText(QStringLiteral("姓名"));
            if (names.size() == 2)
                afterTwo = kept();
        }
        QCOMPARE(names.size(), 40);
        QCOMPARE(names.last(), QStringLiteral("名39"));
        QVERIFY(afterTwo > 0);
        QCOMPARE(kept(), afterTwo);
        // Another set on the same condition uses them again.
        RecordSet other;
        other.bind(&m_conn);
        QVERIFY(other.open(QStringLiteral("select * from huiyuanxinxi where 卡号 like 'K%'")));
        QVERIFY(other.find(QStringLiteral("K20")));
        other.next();
        QCOMPARE(other.readText(QStringLiteral("姓名")), QStringLiteral("名21"));
        QCOMPARE(kept(), afterTwo + 1); // the find's own statement
    }

    // A kept statement reads the table as it is at each step: rows written,
    // deleted or given a new column since the last step included.
    void keptStatementsFollowTheTable() {
        for (int i = 0; i < 4; ++i)
            addMember(QStringLiteral("%1").arg(100 + i), QStringLiteral("张"));
        const auto c = m_conn.connection();
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        QCOMPARE(m_rs.readText(QStringLiteral("卡号")), QStringLiteral("100"));
        QVERIFY(c->execute(QStringLiteral("alter table huiyuanxinxi add column 备用 TEXT")));
        QVERIFY(c->execute(QStringLiteral("update huiyuanxinxi set 备用 = 'x' where 卡号 = '101'")));
        QVERIFY(c->execute(QStringLiteral("delete from huiyuanxinxi where 卡号 = '102'")));
        m_rs.next();
        QCOMPARE(m_rs.readText(QStringLiteral("备用")), QStringLiteral("x"));
        m_rs.next();
        QCOMPARE(m_rs.readText(QStringLiteral("卡号")), QStringLiteral("103"));
        {
            DbTransaction tx(c);
            QVERIFY(c->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('104')")));
            m_rs.next();
            QCOMPARE(m_rs.readText(QStringLiteral("卡号")), QStringLiteral("104"));
        } // rolled back: the row is gone again
        m_rs.first();
        QStringList numbers;
        for (; !m_rs.atEnd(); m_rs.next())
            numbers << m_rs.readText(QStringLiteral("卡号"));
        QCOMPARE(numbers, (QStringList{"100", "101", "103"}));
    }

    // The kept statements go with their connection: once the last holder
    // lets it go the file is closed (a restore replaces it then), and a
    // connection opened again keeps statements of its own.
    void keptStatementsDoNotHoldTheFileOpen() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        addMember(QStringLiteral("101"), QStringLiteral("乙"));
        const QString file = QFileInfo(m_dir->databaseFile()).canonicalFilePath();
        const auto openOnFile = [&file] {
            int count = 0;
            const QDir fds(QStringLiteral("/proc/self/fd"));
            for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
                if (QFileInfo(QFile::symLinkTarget(fds.filePath(fd))).canonicalFilePath() == file)
                    ++count;
            return count;
        };
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        m_rs.next();
        QCOMPARE(m_rs.readText(QStringLiteral("姓名")), QStringLiteral("乙"));
        QVERIFY(openOnFile() > 0);
        m_rs.close();
        m_conn.disconnect();
        QCOMPARE(openOnFile(), 0);

        QVERIFY(m_conn.connect(m_dir->databaseFile(), m_dir->config().databasePassword));
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        m_rs.next();
        QCOMPARE(m_rs.readText(QStringLiteral("姓名")), QStringLiteral("乙"));
    }

    // A value, no row and a failed read are three answers, not two.
    void scalarTellsAFailureFromNoRow() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        SqlConnection& c = *m_conn.connection();
        const QString byCard = QStringLiteral("select 姓名 from huiyuanxinxi where 卡号 = ?");
        const DbValue found = c.scalar(byCard, {QStringLiteral("100")});
        QVERIFY(found.found() && !found.failed());
        QCOMPARE(found.toString(), QStringLiteral("甲"));
        const DbValue none = c.scalar(byCard, {QStringLiteral("200")});
        QVERIFY(!none.found() && !none.failed() && !none.isValid());
        // A NULL is a row all the same.
        const DbValue null = c.scalar(QStringLiteral("select 备注 from huiyuanxinxi"));
        QVERIFY(null.found() && null.isNull());
        const DbValue bad = c.scalar(QStringLiteral("select nothing from no_such_table"));
        QVERIFY(bad.failed() && !bad.found() && !bad.isValid());
        failNthStatement(1);
        const DbValue broken = c.scalar(byCard, {QStringLiteral("100")});
        failNthStatement(0);
        QVERIFY(broken.failed());
    }

    // The n-th read step of a find failing: the set says so and writes nothing.
    void findTellsAFailureFromNoRow_data() {
        QTest::addColumn<int>("failAt");
        QTest::newRow("the move to the first row") << 1;
        QTest::newRow("the search") << 2;
        QTest::newRow("the row's values") << 3;
    }
    void findTellsAFailureFromNoRow() {
        QFETCH(int, failAt);
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        QVERIFY(!m_rs.failed());
        QVERIFY(!m_rs.find(QStringLiteral("200")));
        QVERIFY(!m_rs.find(QStringLiteral("200")).failed());
        failNthStatement(failAt);
        m_rs.first();
        const FindResult found = m_rs.find(QStringLiteral("100"));
        const QString name = m_rs.readText(QStringLiteral("姓名"));
        failNthStatement(0);
        QVERIFY(m_rs.failed());
        QVERIFY(found.failed() || name.isEmpty());
        m_rs.writeText(QStringLiteral("姓名"), QStringLiteral("乙"));
        QVERIFY(!m_rs.store());
        m_rs.close();
        QCOMPARE(m_conn.connection()->scalar(QStringLiteral("select 姓名 from huiyuanxinxi")).toString(),
                 QStringLiteral("甲"));
        // The next open starts clean.
        QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
        QVERIFY(!m_rs.failed());
        QVERIFY(m_rs.find(QStringLiteral("100")).found());
    }

    // A watched table reports every row a statement writes, a DELETE of the
    // whole table included; other tables and read-only statements report nothing.
    void watchedTableReportsEachWrittenRow() {
        for (int i = 0; i < 3; ++i)
            addMember(QStringLiteral("W%1").arg(i), QStringLiteral("张"));
        std::shared_ptr<SqlConnection> db = m_conn.connection();
        // Shared with the watch, which lives as long as the connection.
        auto notices = std::make_shared<std::vector<qint64>>();
        std::vector<qint64>& reported = *notices;
        db->watchTable(QStringLiteral("huiyuanxinxi"),
                       [notices](qint64 rowid) { notices->push_back(rowid); });
        const std::vector<qint64> rows = *db->rowKeys(QStringLiteral("huiyuanxinxi"));
        QVERIFY(
            db->execute(QStringLiteral("UPDATE huiyuanxinxi SET 姓名 = '李' WHERE rowid = ?"), {rows[1]}));
        QCOMPARE(reported, std::vector<qint64>{rows[1]});
        reported.clear();
        QVERIFY(db->execute(QStringLiteral("INSERT INTO caozuojilu (操作员) VALUES ('a')")));
        QVERIFY(db->execute(QStringLiteral("DELETE FROM caozuojilu")));
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM huiyuanxinxi")).found());
        QVERIFY(reported.empty());
        QVERIFY(db->execute(QStringLiteral("delete from huiyuanxinxi")));
        std::sort(reported.begin(), reported.end());
        QCOMPARE(reported, rows);
        QCOMPARE(db->changes(), 3);
    }

    // What is attached to a connection lives as long as it: one per
    // connection, a new one with a connection opened again.
    void attachedObjectsGoWithTheirConnection() {
        struct Counter {
            explicit Counter(SqlConnection&) {}
            int uses = 0;
        };
        std::shared_ptr<SqlConnection> db = m_conn.connection();
        db->attached<Counter>().uses++;
        QCOMPARE(SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword)
                     ->attached<Counter>()
                     .uses,
                 1);
        db.reset();
        m_rs.close();
        m_conn.disconnect();
        QVERIFY(m_conn.connect(m_dir->databaseFile(), m_dir->config().databasePassword));
        QCOMPARE(m_conn.connection()->attached<Counter>().uses, 0);
    }

    // While a file is frozen no write of any access object reaches it, a
    // transaction scope included, and reads go on; the last freeze to end
    // lets writes in again.
    void aFreezeHoldsEveryWriteOff() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        const auto c = m_conn.connection();
        DatabaseHandle h;
        QVERIFY(h.open(m_dir->databaseFile(), m_dir->config().databasePassword));
        const auto bytes = [this] {
            QFile f(m_dir->databaseFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        {
            const DatabaseWriteFreeze outer(m_dir->databaseFile());
            QVERIFY(outer.isWhole());
            {
                // Through a link: the same file.
                const QString link = m_dir->file(QStringLiteral("link.mdb"));
                QVERIFY(QFile::link(m_dir->databaseFile(), link));
                const DatabaseWriteFreeze inner(link);
                QVERIFY(inner.isWhole());
            }
            QVERIFY(m_rs.open(QStringLiteral("select * from huiyuanxinxi")));
            QCOMPARE(m_rs.readText(QStringLiteral("姓名")), QStringLiteral("甲"));
            m_rs.writeText(QStringLiteral("姓名"), QStringLiteral("乙"));
            QVERIFY(!m_rs.store());
            m_rs.addNew();
            m_rs.writeText(QStringLiteral("卡号"), QStringLiteral("101"));
            QVERIFY(!m_rs.store());
            m_rs.close();
            QVERIFY(!h.execute(QStringLiteral("delete from huiyuanxinxi")));
            {
                DbTransaction tx(c);
                QVERIFY(tx.active());
                QVERIFY(!c->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('102')")));
            }
            QVERIFY(sqlite3_get_autocommit(c->handle()));
            QCOMPARE(c->scalar(QStringLiteral("select count(*) from huiyuanxinxi")).toInt(), 1);
            QVERIFY(bytes() == before);
        }
        QVERIFY(h.execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('103')")));
        addMember(QStringLiteral("104"), QStringLiteral("丙"));
        QCOMPARE(c->scalar(QStringLiteral("select group_concat(卡号) from huiyuanxinxi")).toString(),
                 QStringLiteral("100,103,104"));
    }

    // A connection opened while the file is frozen is held off too.
    void aConnectionOpenedDuringAFreezeWaits() {
        m_rs.close();
        m_conn.disconnect();
        std::optional<DatabaseWriteFreeze> freeze(std::in_place, m_dir->databaseFile());
        QVERIFY(freeze->isWhole());
        QVERIFY(m_conn.connect(m_dir->databaseFile(), m_dir->config().databasePassword));
        QVERIFY(!m_conn.execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('100')")));
        freeze.reset();
        QVERIFY(m_conn.execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('100')")));
    }

    // Inside a transaction part of it may be in the file already: not one
    // state of the database. Its own writes go on after the freeze.
    void aFreezeInsideATransactionIsNotWhole() {
        const auto c = m_conn.connection();
        DbTransaction tx(c);
        QVERIFY(c->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('100')")));
        QVERIFY(!DatabaseWriteFreeze(m_dir->databaseFile()).isWhole());
        QVERIFY(c->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('101')")));
        QVERIFY(tx.commit());
        QCOMPARE(c->scalar(QStringLiteral("select count(*) from huiyuanxinxi")).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
