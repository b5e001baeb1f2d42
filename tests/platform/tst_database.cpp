// Exercises the SQLite connection layer against a fresh program folder per test: init opens its
// database with the configured password, and cleanup drops the connection before the folder.
// Opening the same file again returns the one shared connection, so attached objects, table
// watches and reader keys are per file, and the file closes only when the last holder lets go.
// Tests cover keyed opening, readers on other threads, bound parameters, LIKE escaping, parsing of
// stored dates, pinyin collation, transactions, sorted row keys, three-way scalar results and
// write freezes. SQLITE_HAS_CODEC is defined before sqlite3.h so its keying call is declared.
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
#include <atomic>
#include <latch>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

class TestDatabase : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    // Held as shared_ptr: every open of the same file hands out this one connection, and it stays
    // open while any copy lives.
    std::shared_ptr<SqlConnection> m_db;

    // Columns not named here take the table's defaults, which later tests read back, such as 积分
    // being 0 and 到期时间 reading as the zero date.
    void addMember(const QString& card, const QString& name, const QString& mnemonic = {}) {
        QVERIFY(
            m_db->execute(QStringLiteral("insert into huiyuanxinxi (卡号, 姓名, 助记码) values (?, ?, ?)"),
                          {card, name, mnemonic}));
    }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params); }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        m_db = SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword);
        QVERIFY(m_db);
    }
    void cleanup() {
        // The connection goes first so the database file is closed before the temporary folder is
        // removed.
        m_db.reset();
        m_dir.reset();
    }

    void opensOnlyWithItsKey() {
        const QString key = m_dir->config().databasePassword;
        QVERIFY(!SqlConnection::open(m_dir->databaseFile(), QStringLiteral("wrongkey")));
        // A missing file fails to open and, as the next check shows, is not created.
        QVERIFY(!SqlConnection::open(m_dir->file(QStringLiteral("dasj/missing.mdb")), key));
        QVERIFY(!QFile::exists(m_dir->file(QStringLiteral("dasj/missing.mdb"))));
        // Everything that opens the file shares one connection.
        const std::shared_ptr<SqlConnection> again = SqlConnection::open(m_dir->databaseFile(), key);
        QVERIFY(again);
        // Both opens of the same file yield the very same object, not two connections.
        QCOMPARE(again.get(), m_db.get());
    }

    // The named column of each row, in the query's order.
    QStringList columnOfRows(const QString& sql, const QString& column) {
        QStringList values;
        const bool read = m_db->forEach(sql, {}, [&](const SqlConnection::Row& r) {
            for (int i = 0; i < r.columnCount(); ++i)
                if (r.columnName(i) == column)
                    values << r.text(i);
        });
        // A failed query yields a marker list, so a failure can never compare equal to an empty
        // result.
        return read ? values : QStringList{QStringLiteral("(failed)")};
    }

    // Readers open with the key derived from the passphrase once: it must
    // be the file's own, or every reader pays the derivation again.
    void readersOpenWithTheDerivedKey() {
        const auto c = m_db;
        const QString raw = c->readerKey();
        // The reader key is written as x'…' with 64 characters between the opening x' and the
        // closing quote: 2 + 64 + 1 = 67.
        QVERIFY(raw.startsWith(QStringLiteral("x'")) && raw.endsWith(u'\'') && raw.size() == 67);
        // A second call returns the same text, so the key is derived once and kept.
        QCOMPARE(c->readerKey(), raw);
        sqlite3* db = nullptr;
        // A bare SQLite handle keyed with that text and the shared cipher settings must be able to
        // read the table, which proves the key is the file's own.
        QCOMPARE(
            sqlite3_open_v2(m_dir->databaseFile().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        const QByteArray k = raw.toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
        applyCipherSettings(db);
        const int opened = sqlite3_exec(db, "SELECT count(*) FROM yonghu", nullptr, nullptr, nullptr);
        // The handle is closed before the result is checked, so a failing check does not leave it
        // open.
        sqlite3_close_v2(db);
        QCOMPARE(opened, SQLITE_OK);
        const auto reader = c->openReader();
        QVERIFY(reader);
        QCOMPARE(reader->scalar(QStringLiteral("select count(*) from yonghu")).toInt(), 2);
        // A reader opened this way carries no reader key of its own.
        QVERIFY(reader->readerKey().isEmpty());
    }

    // The print preview reads on threads of their own while this one goes
    // on: readers opened there and this connection take transactions at
    // the same time (ThreadSanitizer watches what they share).
    void readersOfOtherThreadsTakeTransactionsAtOnce() {
        constexpr int kReaders = 3;
        constexpr int kRounds = 200;
        // The latch counts the three readers plus this thread, so no transaction starts until
        // every reader has opened its connection.
        std::latch start(kReaders + 1);
        std::atomic<int> failed = 0;
        const auto transactions = [&](const std::shared_ptr<SqlConnection>& db) {
            for (int i = 0; i < kRounds; ++i) {
                // Each round opens a transaction, reads, and commits; a failure at any step counts
                // once.
                DbTransaction reading(db);
                if (!reading.active() ||
                    db->scalar(QStringLiteral("select count(*) from yonghu")).toInt() != 2 ||
                    !reading.commit())
                    ++failed;
            }
        };
        std::vector<std::thread> readers;
        for (int r = 0; r < kReaders; ++r)
            readers.emplace_back([&, db = m_db] {
                const std::shared_ptr<SqlConnection> reader = db->openReader();
                // The thread arrives at the latch even when openReader failed; otherwise the main
                // thread would wait forever.
                start.arrive_and_wait();
                if (reader)
                    transactions(reader);
                else
                    ++failed;
            });
        start.arrive_and_wait();
        transactions(m_db);
        for (std::thread& t : readers)
            t.join();
        QCOMPARE(failed.load(), 0);
    }

    void operatorsListInStoredOrder() {
        QCOMPARE(
            columnOfRows(QStringLiteral("select * from yonghu order by rowid"), QStringLiteral("用户名")),
            QStringList({QStringLiteral("超级管理员"), QStringLiteral("前台服务员")}));
        // A query on a missing table gives the failure marker from columnOfRows.
        QCOMPARE(columnOfRows(QStringLiteral("select * from no_such_table"), QStringLiteral("用户名")),
                 QStringList{QStringLiteral("(failed)")});
    }

    void readsByNameAndPosition() {
        addMember(QStringLiteral("100"), QStringLiteral("张三"), QStringLiteral("zs"));
        QStringList names;
        QVariantList row;
        QVERIFY(
            m_db->forEach(QStringLiteral("select * from huiyuanxinxi"), {}, [&](const SqlConnection::Row& r) {
                for (int i = 0; i < r.columnCount(); ++i) {
                    names << r.columnName(i);
                    row << r.value(i);
                }
            }));
        // The positions follow the table's column order as its schema defines it: index 1 holds
        // 助记码, 3 holds 卡号 and 4 holds 姓名.
        QCOMPARE(row.value(1).toString(), QStringLiteral("zs"));
        QCOMPARE(row.value(3).toString(), QStringLiteral("100"));
        QCOMPARE(row.value(4).toString(), QStringLiteral("张三"));
        QVERIFY(names.contains(QStringLiteral("积分")));
        // A column left out of the insert holds its default of 0.
        QCOMPARE(row.value(names.indexOf(QStringLiteral("积分"))).toDouble(), 0.0);
    }

    void valuesAreBoundNotSpliced() {
        // Quotes, a statement separator and a comment marker would break or extend a statement if
        // they were pasted into the SQL text.
        const QString tricky = QStringLiteral("O'Brien\"; drop table yonghu; --");
        addMember(QStringLiteral("1'2"), tricky);
        QCOMPARE(scalar(QStringLiteral("select count(*) from huiyuanxinxi where 姓名 = ?"), {tricky}).toInt(),
                 1);
        QCOMPARE(scalar(QStringLiteral("select 卡号 from huiyuanxinxi where 姓名 = ?"), {tricky}).toString(),
                 QStringLiteral("1'2"));
        // yonghu still has its two rows, so the value was never run as SQL.
        QCOMPARE(scalar(QStringLiteral("select count(*) from yonghu")).toInt(), 2);
    }

    void likeMatchesTextLiterally_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("hits");
        QTest::newRow("percent") << "%" << 1;
        QTest::newRow("underscore") << "_" << 1;
        QTest::newRow("backslash") << "\\" << 1;
        // Plain "a" occurs in all three names.
        QTest::newRow("plain") << "a" << 3;
        // "A%" finds only a%b: LIKE ignores ASCII case, and the % is literal rather than a
        // wildcard.
        QTest::newRow("upper case finds lower") << "A%" << 1;
    }
    void likeMatchesTextLiterally() {
        QFETCH(QString, typed);
        QFETCH(int, hits);
        addMember(QStringLiteral("1"), QStringLiteral("a%b"));
        addMember(QStringLiteral("2"), QStringLiteral("a_b"));
        addMember(QStringLiteral("3"), QStringLiteral("ab\\"));
        // The C++ literal '\\' gives the SQL escape '\', which must be the escape character
        // likeContains uses.
        QCOMPARE(scalar(QStringLiteral("select count(*) from huiyuanxinxi where 姓名 like ? escape '\\'"),
                        {likeContains(typed)})
                     .toInt(),
                 hits);
    }

    void datesAndTheZeroDate() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        const auto c = m_db;
        // A member inserted without 到期时间 reads back as the zero date and time.
        QCOMPARE(readStoredDate(c->scalar(QStringLiteral("select 到期时间 from huiyuanxinxi"))),
                 QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        QVERIFY(c->execute(
            QStringLiteral("update huiyuanxinxi set 开卡时间 = ?, 到期时间 = ?, 最后一次消费时间 = ?"),
            {dayValue(QDateTime(QDate(2010, 1, 5), QTime(23, 59, 1)).date()),
             dateTimeValue(QDateTime(QDate(2011, 2, 3), QTime(4, 5, 6))), dayValue(zeroDateTime().date())}));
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
        // A time whose fields are not two digits each sits at the wrong places, so the day is kept
        // and the time becomes midnight.
        QTest::newRow("time without zeros") << QStringLiteral("2010-01-04 3:5:9") << jan4 << midnight;
        QTest::newRow("time with T") << QStringLiteral("2010-01-04T23:59:59") << jan4 << midnight;
        QTest::newRow("time with fraction") << QStringLiteral("2010-01-04 23:59:59.5") << jan4 << midnight;
        QTest::newRow("hour 24") << QStringLiteral("2010-01-04 24:00:00") << jan4 << midnight;
        QTest::newRow("no minutes") << QStringLiteral("2010-01-04 23:59") << jan4 << midnight;
        // A day is read only from four-two-two digits at fixed places, so 2010-1-4 yields no day
        // at all.
        QTest::newRow("day without zeros") << QStringLiteral("2010-1-4") << QDate() << midnight;
        // The digits sit at the right places but name no real day, so the result is invalid.
        QTest::newRow("no such day") << QStringLiteral("2010-02-30") << QDate() << midnight;
        QTest::newRow("month 13") << QStringLiteral("2010-13-01") << QDate() << midnight;
        QTest::newRow("year 0") << QStringLiteral("0000-01-01") << QDate() << midnight;
        QTest::newRow("no separators") << QStringLiteral("20100104") << QDate() << midnight;
        QTest::newRow("letter") << QStringLiteral("2010-01-0a") << QDate() << midnight;
        // Full-width digits are not ASCII digits, so they do not count.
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
        // The time is compared only when a day was found.
        if (day.isValid()) {
            QCOMPARE(read.time, time);
            QCOMPARE(readStoredDate(stored), QDateTime(day, time));
        } else {
            // Without a day, readStoredDate gives the zero date and time, not an invalid
            // QDateTime.
            QCOMPARE(readStoredDate(stored), zeroDateTime());
        }
    }

    void pinyinOrder() {
        for (const char* name : {"苹果", "香蕉", "橙子"}) {
            QVERIFY(m_db->execute(QStringLiteral("insert into shangpinjilu values (?)"),
                                  {QString::fromUtf8(name)}));
        }
        QStringList names;
        QVERIFY(m_db->forEach(
            QStringLiteral("select 商品名称 from shangpinjilu order by 商品名称 collate PINYIN"), {},
            [&names](const SqlConnection::Row& r) { names << r.text(0); }));
        // PINYIN collation sorts by reading: 橙子 (cheng) before 苹果 (ping) before 香蕉 (xiang), unlike
        // the code-point order of the characters.
        QCOMPARE(names,
                 QStringList({QStringLiteral("橙子"), QStringLiteral("苹果"), QStringLiteral("香蕉")}));
        QCOMPARE(scalar(QStringLiteral("select count(*) as 合计 from shangpinjilu")).toDouble(), 3.0);
    }

    void deleteAndTransactions() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        const auto c = m_db;
        {
            DbTransaction tx(c);
            QVERIFY(tx.active());
            QVERIFY(c->execute(QStringLiteral("delete from huiyuanxinxi where 卡号 = '100'")));
            // changes() counts the rows the last statement touched, here the one deleted member.
            QCOMPARE(c->changes(), 1);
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
        // The first member got ID 1 and was deleted; the next one gets 2, not 1 again.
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
        // Wide gaps and a negative key, in an order that is not sorted.
        QTest::newRow("sparse") << QList<qint64>{qint64(1) << 50, 9, qint64(1) << 40, -(qint64(1) << 45), 2};
        QTest::newRow("one") << QList<qint64>{42};
        // Both ends of the signed range and zero must sort correctly.
        QTest::newRow("the whole 64-bit range")
            << QList<qint64>{std::numeric_limits<qint64>::max(), 0, std::numeric_limits<qint64>::min()};
        // More keys than one growth step of a block would hold.
        QList<qint64> many;
        for (qint64 id = 1; id <= 9000; ++id)
            many << (id * 7919) % 9001;
        QTest::newRow("past a block's boundary") << many;
    }
    void rowKeysAscending() {
        QFETCH(QList<qint64>, ids);
        const auto c = m_db;
        DbTransaction inserts(c);
        for (const qint64 id : ids)
            QVERIFY(c->execute(QStringLiteral("insert into huiyuanxinxi (ID, 卡号, 助记码) values (?, ?, ?)"),
                               {id, QString::number(id), QStringLiteral("k%1").arg(~id)}));
        QVERIFY(inserts.commit());
        // The keys rowKeys returns must match these, sorted ascending.
        RowKeys expected(ids.begin(), ids.end());
        std::sort(expected.begin(), expected.end());
        // INDEXED BY makes the scan walk the mnemonic index instead of the table in key order.
        const auto byIndex = QStringLiteral("huiyuanxinxi INDEXED BY huiyuanxinxi_助记码");
        QCOMPARE(c->rowKeys(byIndex, QStringLiteral("助记码 LIKE 'k%'")), std::optional(expected));
        QCOMPARE(c->rowKeys(QStringLiteral("huiyuanxinxi")), std::optional(expected));
        QCOMPARE(c->rowKeys(byIndex, QStringLiteral("助记码 LIKE ?"), {QStringLiteral("k%")}),
                 std::optional(expected));
        // A filter that matches nothing gives an empty list, not a failure.
        QCOMPARE(c->rowKeys(byIndex, QStringLiteral("助记码 = ?"), {QStringLiteral("none")}),
                 std::optional(RowKeys()));
        // A missing table gives no value at all, unlike an empty match.
        QVERIFY(!c->rowKeys(QStringLiteral("no_such_table")));
    }

    void failedWritesReport() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        // Card numbers are unique.
        QVERIFY(!m_db->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('100')")));
        QVERIFY(m_db->execute(QStringLiteral("create trigger nodel before delete on huiyuanxinxi "
                                             "begin select raise(abort, 'refused'); end")));
        // The trigger aborts the delete, execute reports false, and the row stays.
        QVERIFY(!m_db->execute(QStringLiteral("delete from huiyuanxinxi where 卡号 = '100'")));
        QCOMPARE(scalar(QStringLiteral("select count(*) from huiyuanxinxi")).toInt(), 1);
    }

    // Once the last holder lets the connection go the file is closed (a
    // restore replaces it then); a connection opened again reads it anew.
    void theLastHolderClosesTheFile() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        addMember(QStringLiteral("101"), QStringLiteral("乙"));
        const QString file = QFileInfo(m_dir->databaseFile()).canonicalFilePath();
        // Counts this process's descriptors under /proc/self/fd that point at the database file,
        // comparing canonical paths so that links count too.
        const auto openOnFile = [&file] {
            int count = 0;
            const QDir fds(QStringLiteral("/proc/self/fd"));
            for (const QString& fd : fds.entryList(QDir::Files | QDir::System))
                if (QFileInfo(QFile::symLinkTarget(fds.filePath(fd))).canonicalFilePath() == file)
                    ++count;
            return count;
        };
        const QString second =
            QStringLiteral("select 姓名 from huiyuanxinxi order by rowid limit 1 offset 1");
        QCOMPARE(scalar(second).toString(), QStringLiteral("乙"));
        QVERIFY(openOnFile() > 0);
        m_db.reset();
        // Dropping the last holder closes every descriptor on the file.
        QCOMPARE(openOnFile(), 0);

        m_db = SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword);
        QVERIFY(m_db);
        // A fresh open reads the file again and finds the same second row.
        QCOMPARE(scalar(second).toString(), QStringLiteral("乙"));
    }

    // A value, no row and a failed read are three answers, not two.
    void scalarTellsAFailureFromNoRow() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        SqlConnection& c = *m_db;
        const QString byCard = QStringLiteral("select 姓名 from huiyuanxinxi where 卡号 = ?");
        const DbValue found = c.scalar(byCard, {QStringLiteral("100")});
        QVERIFY(found.found() && !found.failed());
        QCOMPARE(found.toString(), QStringLiteral("甲"));
        const DbValue none = c.scalar(byCard, {QStringLiteral("200")});
        // No matching row is neither found nor failed, and holds no value.
        QVERIFY(!none.found() && !none.failed() && !none.isValid());
        // A NULL is a row all the same.
        const DbValue null = c.scalar(QStringLiteral("select 备注 from huiyuanxinxi"));
        QVERIFY(null.found() && null.isNull());
        const DbValue bad = c.scalar(QStringLiteral("select nothing from no_such_table"));
        QVERIFY(bad.failed() && !bad.found() && !bad.isValid());
        // Set to 1 only around this one read and back to 0 before anything else runs; the read
        // made meanwhile must report a failure.
        failNthStatement(1);
        const DbValue broken = c.scalar(byCard, {QStringLiteral("100")});
        failNthStatement(0);
        QVERIFY(broken.failed());
    }

    // A watched table reports every row a statement writes, a DELETE of the
    // whole table included; other tables and read-only statements report nothing.
    void watchedTableReportsEachWrittenRow() {
        for (int i = 0; i < 3; ++i)
            addMember(QStringLiteral("W%1").arg(i), QStringLiteral("张"));
        std::shared_ptr<SqlConnection> db = m_db;
        // Shared with the watch, which lives as long as the connection.
        auto notices = std::make_shared<std::vector<qint64>>();
        // The test reads through this reference, while the callback keeps its own shared_ptr to
        // the same vector.
        std::vector<qint64>& reported = *notices;
        db->watchTable(QStringLiteral("huiyuanxinxi"),
                       [notices](qint64 rowid) { notices->push_back(rowid); });
        const RowKeys rows = *db->rowKeys(QStringLiteral("huiyuanxinxi"));
        QVERIFY(
            db->execute(QStringLiteral("UPDATE huiyuanxinxi SET 姓名 = '李' WHERE rowid = ?"), {rows[1]}));
        // The UPDATE reports only the row it changed, by its rowid.
        QCOMPARE(reported, std::vector<qint64>{rows[1]});
        reported.clear();
        QVERIFY(db->execute(QStringLiteral("INSERT INTO caozuojilu (操作员) VALUES ('a')")));
        QVERIFY(db->execute(QStringLiteral("DELETE FROM caozuojilu")));
        QVERIFY(db->scalar(QStringLiteral("SELECT count(*) FROM huiyuanxinxi")).found());
        // Inserting into and deleting from another table, and reading the watched one, report
        // nothing.
        QVERIFY(reported.empty());
        QVERIFY(db->execute(QStringLiteral("delete from huiyuanxinxi")));
        // The order in which DELETE reports rows is not relied on, so they are sorted before
        // comparing with the ascending rowKeys.
        std::sort(reported.begin(), reported.end());
        QCOMPARE(reported, std::vector<qint64>(rows.begin(), rows.end()));
        QCOMPARE(db->changes(), 3);
    }

    // What is attached to a connection lives as long as it: one per
    // connection, a new one with a connection opened again.
    void attachedObjectsGoWithTheirConnection() {
        struct Counter {
            // attached<T>() builds T from the connection the first time it is asked for, so T
            // needs this constructor.
            explicit Counter(SqlConnection&) {}
            int uses = 0;
        };
        std::shared_ptr<SqlConnection> db = m_db;
        db->attached<Counter>().uses++;
        // The new open returns the same connection, so it finds the same Counter with its one use.
        QCOMPARE(SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword)
                     ->attached<Counter>()
                     .uses,
                 1);
        db.reset();
        m_db.reset();
        m_db = SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword);
        QVERIFY(m_db);
        // After both holders were dropped, the reopened connection builds a new Counter starting
        // at 0.
        QCOMPARE(m_db->attached<Counter>().uses, 0);
    }

    // While a file is frozen no write of any access object reaches it, a
    // transaction scope included, and reads go on; the last freeze to end
    // lets writes in again.
    void aFreezeHoldsEveryWriteOff() {
        addMember(QStringLiteral("100"), QStringLiteral("甲"));
        const auto c = m_db;
        // Reads the file's raw bytes, so the check below can show no write reached the disk.
        const auto bytes = [this] {
            QFile f(m_dir->databaseFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = bytes();
        {
            const DatabaseWriteFreeze outer(m_dir->databaseFile());
            // With no transaction open on the file, the freeze covers one whole state of the
            // database.
            QVERIFY(outer.isWhole());
            {
                // Through a link: the same file.
                const QString link = m_dir->file(QStringLiteral("link.mdb"));
                QVERIFY(QFile::link(m_dir->databaseFile(), link));
                // A second freeze reached through a link is on the same file; when it ends, the
                // outer one still holds, as the failing writes below show.
                const DatabaseWriteFreeze inner(link);
                QVERIFY(inner.isWhole());
            }
            QCOMPARE(scalar(QStringLiteral("select 姓名 from huiyuanxinxi")).toString(),
                     QStringLiteral("甲"));
            QVERIFY(!m_db->execute(QStringLiteral("update huiyuanxinxi set 姓名 = '乙'")));
            QVERIFY(!m_db->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('101')")));
            QVERIFY(!c->execute(QStringLiteral("delete from huiyuanxinxi")));
            {
                DbTransaction tx(c);
                QVERIFY(tx.active());
                // The transaction begins, but its write is still refused.
                QVERIFY(!c->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('102')")));
            }
            // Leaving the scope without committing leaves the connection back in autocommit, with
            // no transaction left open.
            QVERIFY(sqlite3_get_autocommit(c->handle()));
            QCOMPARE(c->scalar(QStringLiteral("select count(*) from huiyuanxinxi")).toInt(), 1);
            // The file's bytes are exactly as before the freeze.
            QVERIFY(bytes() == before);
        }
        QVERIFY(c->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('103')")));
        addMember(QStringLiteral("104"), QStringLiteral("丙"));
        // 101 and 102 were never written, so only 100, 103 and 104 remain.
        QCOMPARE(c->scalar(QStringLiteral("select group_concat(卡号) from huiyuanxinxi")).toString(),
                 QStringLiteral("100,103,104"));
    }

    // A connection opened while the file is frozen is held off too.
    void aConnectionOpenedDuringAFreezeWaits() {
        m_db.reset();
        // Held in an optional so the freeze can be ended at a chosen point with reset().
        std::optional<DatabaseWriteFreeze> freeze(std::in_place, m_dir->databaseFile());
        QVERIFY(freeze->isWhole());
        // Opening succeeds during the freeze; only writes are refused, until the freeze ends.
        m_db = SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword);
        QVERIFY(m_db);
        QVERIFY(!m_db->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('100')")));
        freeze.reset();
        QVERIFY(m_db->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('100')")));
    }

    // Inside a transaction part of it may be in the file already: not one
    // state of the database. Its own writes go on after the freeze.
    void aFreezeInsideATransactionIsNotWhole() {
        const auto c = m_db;
        DbTransaction tx(c);
        QVERIFY(c->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('100')")));
        // The temporary freeze ends with this statement, so the next write in the same transaction
        // goes through.
        QVERIFY(!DatabaseWriteFreeze(m_dir->databaseFile()).isWhole());
        QVERIFY(c->execute(QStringLiteral("insert into huiyuanxinxi (卡号) values ('101')")));
        QVERIFY(tx.commit());
        QCOMPARE(c->scalar(QStringLiteral("select count(*) from huiyuanxinxi")).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
