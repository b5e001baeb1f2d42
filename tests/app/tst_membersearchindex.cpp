// The quick search and the list's type-ahead answer from the member search
// index; whatever was written before, they must find exactly what the LIKE
// query over the table finds.
#define SQLITE_HAS_CODEC 1
#include "app/memberlistmodel.h"
#include "programdir.h"
#include "services/membersearchindex.h"

#include <QTest>

#include <sqlite3.h>

#include <limits>

namespace {

// The first three names line up with MemberSearchIndex::Column(0..2) in the type-ahead check,
// which pairs kColumns[c] with Column(c), so that order must hold; the fourth is checked only by
// the quick search.
const QStringList kColumns = {QStringLiteral("姓名"), QStringLiteral("卡号"), QStringLiteral("联系方式"),
                              QStringLiteral("助记码")};

// Cell texts; NULL is a null QString. Each column holds each text once.
QStringList cellTexts() {
    // Seventeen texts covering case, full-width letters, umlauts, the LIKE wildcards % and _, a
    // backslash, and NULL beside the empty string; addMembers relies on the count being 17.
    return {QStringLiteral("Tom张"),  QStringLiteral("TOM"),        QStringLiteral("tomato"),
            QStringLiteral("张三"),   QStringLiteral("张三丰"),     QStringLiteral("ＴＯＭ"),
            QStringLiteral("ｔｏｍ"), QStringLiteral("Äpfel"),      QStringLiteral("äpfel"),
            QStringLiteral("10%5"),   QStringLiteral("1_05"),       QStringLiteral("a\\b"),
            QStringLiteral("100"),    QStringLiteral("021-5550"),   QString(),
            QStringLiteral(""),       QStringLiteral("13800138000")};
}

// Includes wildcards, a quote, the empty needle, a needle one digit longer than the longest cell,
// and needles that span a cell's end.
const QStringList kNeedles = {
    QStringLiteral("t"),
    QStringLiteral("TOM"),
    QStringLiteral("oM张"),
    QStringLiteral("张"),
    QStringLiteral("三"),
    QStringLiteral("ｔ"),
    QStringLiteral("Ｔ"),
    QStringLiteral("ä"),
    QStringLiteral("Ä"),
    QStringLiteral("%"),
    QStringLiteral("_"),
    QStringLiteral("\\"),
    QStringLiteral("1_"),
    QStringLiteral("10"),
    QStringLiteral("0"),
    QStringLiteral("-5"),
    QStringLiteral("'"),
    QStringLiteral(""),
    QStringLiteral("138001380000"),
    QStringLiteral("m张1"),
};

// The expected answer for a quick search is every matching rowid in ascending order. The index's
// RowKeys are compared with ==, so order counts as well as membership.
RowKeys likeKeys(SqlConnection& db, const QString& column, const QString& text) {
    RowKeys keys;
    // An empty needle drops the WHERE, so the answer is every row, even those whose cell is NULL,
    // which no LIKE would match.
    const QString where =
        text.isEmpty() ? QString() : QStringLiteral(" WHERE ") + column + " LIKE ? ESCAPE '\\'";
    // The needle goes through likeContains and is bound as a parameter, with backslash as the
    // escape character named in the query.
    const QVariantList params = text.isEmpty() ? QVariantList() : QVariantList{likeContains(text)};
    db.forEach(QStringLiteral("SELECT rowid FROM huiyuanxinxi") + where + QStringLiteral(" ORDER BY rowid"),
               params, [&keys](const SqlConnection::Row& r) { keys.push_back(r.integer(0)); });
    return keys;
}

// The type-ahead as the list answered it by SQL: the first rowid from on
// whose cell LIKE 'text%' finds and that starts with text as Qt compares.
std::optional<qint64> likeFirstStartingWith(SqlConnection& db, const QString& column, const QString& text,
                                            bool caseSensitive, qint64 from) {
    std::optional<qint64> found;
    // Rows must pass both the SQL LIKE and Qt's startsWith under the chosen case rule, so the
    // expected answer is the smallest rowid ≥ from that passes both.
    db.forEach(QStringLiteral("SELECT rowid, ") + column + QStringLiteral(" FROM huiyuanxinxi WHERE ") +
                   column + QStringLiteral(" LIKE ? ESCAPE '\\' AND rowid >= ? ORDER BY rowid"),
               {likeStartsWith(text), from}, [&](const SqlConnection::Row& r) {
                   // Rows arrive in rowid order and !found keeps the first hit; later rows are
                   // still read but ignored.
                   if (!found &&
                       r.text(1).startsWith(text, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
                       found = r.integer(0);
               });
    return found;
}

// Renders keys as "1,4,9" for the failure message.
QString keyText(const RowKeys& keys) {
    QStringList out;
    for (const qint64 k : keys)
        out << QString::number(k);
    return out.join(QLatin1Char(','));
}

} // namespace

// Each test function, and each data row, gets a fresh program directory, connection and seventeen
// members from init().
class TestMemberSearchIndex : public QObject {
    Q_OBJECT

    std::unique_ptr<TestProgramDir> m_dir;
    // The search index belongs to this connection, so dropping and reopening it is how the tests
    // get a fresh index.
    std::shared_ptr<SqlConnection> m_db;

    void insertMember(const QStringList& cells) {
        QVariantList values;
        // A null QString becomes a null QVariant and is stored as SQL NULL, while "" stays an
        // empty text, so both cases reach the table.
        for (const QString& cell : cells)
            values << (cell.isNull() ? QVariant() : QVariant(cell));
        // A failure here returns only from this helper; the calling test goes on.
        QVERIFY2(m_db->execute(QStringLiteral("INSERT INTO huiyuanxinxi (姓名, 卡号, 联系方式, 助记码) "
                                              "VALUES (?, ?, ?, ?)"),
                               values),
                 qPrintable(m_db->lastError()));
    }
    // Each column holds every text once, the columns shifted against each other.
    void addMembers() {
        const QStringList texts = cellTexts();
        for (int i = 0; i < texts.size(); ++i) {
            QStringList cells;
            for (int c = 0; c < kColumns.size(); ++c)
                cells << texts[(i + c * 3) % texts.size()];
            insertMember(cells);
        }
    }
    // Every needle in every column: the index's answer against the LIKE query's.
    void compareEverySearch(const char* after) {
        for (const QString& column : kColumns) {
            for (const QString& needle : kNeedles) {
                // Starts true so a search that never clears the flag fails the check.
                bool failed = true;
                const RowKeys found = searchMemberKeys(*m_db, column, needle, &failed);
                QVERIFY(!failed);
                const QString where = QStringLiteral("%1: %2 contains \"%3\"").arg(after, column, needle);
                QVERIFY2(found == likeKeys(*m_db, column, needle),
                         qPrintable(where + ": " + keyText(found) + " / " +
                                    keyText(likeKeys(*m_db, column, needle))));
            }
        }
    }
    void compareEveryTypeAhead(const char* after) {
        // The empty needle yields every rowid. The appended maximum gives a start past every row,
        // where the expected answer is none.
        RowKeys rows = likeKeys(*m_db, kColumns[0], QString());
        rows.push_back(std::numeric_limits<qint64>::max());
        for (int c = 0; c < 3; ++c) {
            for (const QString& needle : kNeedles) {
                if (needle.isEmpty())
                    continue;
                for (const bool caseSensitive : {false, true}) {
                    // Starts from 0, from a middle row (rows[9] of the 18 entries), and from past
                    // the end.
                    for (const qint64 from : {qint64(0), rows[rows.size() / 2], rows.back()}) {
                        bool ok = false;
                        const std::optional<qint64> found = MemberSearchIndex::of(*m_db).firstKeyStartingWith(
                            MemberSearchIndex::Column(c), needle, caseSensitive, from,
                            std::numeric_limits<qint64>::max(), [](qint64) { return true; }, &ok);
                        QVERIFY(ok);
                        const std::optional<qint64> expected =
                            likeFirstStartingWith(*m_db, kColumns[c], needle, caseSensitive, from);
                        QVERIFY2(found == expected,
                                 qPrintable(QStringLiteral("%1: %2 starts with \"%3\" from %4")
                                                .arg(after, kColumns[c], needle)
                                                .arg(from)));
                    }
                }
            }
        }
    }
    // A write by a connection of another program on the same file.
    void writeFromElsewhere(const QString& sql) {
        // A raw handle beside m_db, so m_db's index can learn of the change only from the database
        // file.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open_v2(m_dir->databaseFile().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE,
                                 nullptr),
                 SQLITE_OK);
        const QByteArray key = m_dir->config().databasePassword.toUtf8();
        // The key and cipher settings are applied before the first statement, as the encrypted
        // file requires. SQLITE_HAS_CODEC at the top makes sqlite3_key declared.
        sqlite3_key(other, key.constData(), int(key.size()));
        applyCipherSettings(other);
        const int rc = sqlite3_exec(other, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        // Closed before rc is checked, so a failed comparison does not leave the handle open.
        sqlite3_close_v2(other);
        QCOMPARE(rc, SQLITE_OK);
    }

private Q_SLOTS:
    void init() {
        m_dir = std::make_unique<TestProgramDir>();
        QVERIFY(m_dir->isValid());
        m_db = SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword);
        QVERIFY(m_db);
        addMembers();
    }
    void cleanup() {
        // Turns statement failure off first, so a test that stopped early does not carry it into
        // the next. The connection then goes before the directory it lives in.
        failNthStatement(0);
        m_db.reset();
        m_dir.reset();
    }

    void findsWhatLikeFinds() {
        compareEverySearch("as stored");
        compareEveryTypeAhead("as stored");
    }

    // The index is made at the first search; every kind of write after it
    // must show in the next search.
    void followsEveryWrite_data() {
        QTest::addColumn<QString>("write");
        QTest::newRow("insert") << "insert";
        QTest::newRow("update of a searched column") << "update searched";
        QTest::newRow("update of other columns only") << "update other";
        QTest::newRow("delete") << "delete";
        QTest::newRow("rolled back") << "rollback";
        QTest::newRow("committed transaction") << "commit";
        QTest::newRow("another connection") << "elsewhere";
        QTest::newRow("delete of every row") << "delete all";
        QTest::newRow("delete of every row, then insert") << "delete all, insert";
        QTest::newRow("many rows changed") << "many";
        QTest::newRow("more rows changed than worth reading") << "very many";
        QTest::newRow("closed and opened again") << "reopen";
    }
    void followsEveryWrite() {
        QFETCH(QString, write);
        // Searching first means the write lands on an index already made rather than one made
        // afterwards.
        compareEverySearch("before");
        if (write == "insert") {
            insertMember({"汤姆", "TOMMY", "1_0", "tm"});
        } else if (write == "update searched") {
            // The text has no arg(), so '%%' is stored as two literal percent signs. The NULL
            // makes a row drop out of 助记码 matches.
            QVERIFY(m_db->execute(
                QStringLiteral("UPDATE huiyuanxinxi SET 姓名 = 'Tomás', 卡号 = '%%', 助记码 = NULL "
                               "WHERE 卡号 = '100'")));
            // The reverse case: NULL cells become '张' and newly match.
            QVERIFY(m_db->execute(
                QStringLiteral("UPDATE huiyuanxinxi SET 联系方式 = '张' WHERE 联系方式 IS NULL")));
        } else if (write == "update other") {
            // 积分 is not searched, yet the searches must still agree afterwards.
            QVERIFY(m_db->execute(QStringLiteral("UPDATE huiyuanxinxi SET 积分 = 积分 + 5")));
        } else if (write == "delete") {
            QVERIFY(m_db->execute(QStringLiteral("DELETE FROM huiyuanxinxi WHERE 姓名 LIKE 't%'")));
        } else if (write == "rollback" || write == "commit") {
            // For "rollback" the transaction leaves scope without commit().
            DbTransaction tx(m_db);
            insertMember({"tomtom", "T1", "T2", "T3"});
            // Prefixes every name, so every row of 姓名 changes inside one transaction.
            QVERIFY(m_db->execute(QStringLiteral("UPDATE huiyuanxinxi SET 姓名 = '张' || 姓名")));
            QVERIFY(m_db->execute(QStringLiteral("DELETE FROM huiyuanxinxi WHERE 卡号 = 'TOM'")));
            // A search inside the transaction sees its writes, as the table does.
            compareEverySearch("inside the transaction");
            if (write == "commit")
                QVERIFY(tx.commit());
        } else if (write == "elsewhere") {
            // One sqlite3_exec call runs all three statements: an update, a delete and an insert.
            writeFromElsewhere(
                QStringLiteral("UPDATE huiyuanxinxi SET 姓名 = 'ELSE' WHERE 姓名 = '张三';"
                               "DELETE FROM huiyuanxinxi WHERE 卡号 = 'tomato';"
                               "INSERT INTO huiyuanxinxi (姓名, 卡号) VALUES ('tim', '999');"));
        } else if (write.startsWith("delete all")) {
            QVERIFY(m_db->execute(QStringLiteral("delete from huiyuanxinxi")));
            // Checks the empty table before the optional refill.
            compareEverySearch("emptied");
            if (write.endsWith("insert"))
                addMembers();
        } else if (write == "many" || write == "very many") {
            // Past the changed rows kept beside the packed ones, and past the
            // number worth reading row by row.
            const int rows = write == "many" ? 1500 : 5000;
            // The inserts share one transaction. 助记码 alternates between "pi" and "PI", and 联系方式
            // stays NULL.
            DbTransaction tx(m_db);
            for (int i = 0; i < rows; ++i)
                insertMember({QStringLiteral("批%1").arg(i), QStringLiteral("P%1").arg(i), QString(),
                              i % 2 ? QStringLiteral("pi") : QStringLiteral("PI")});
            QVERIFY(tx.commit());
            compareEverySearch("added");
            QVERIFY(
                m_db->execute(QStringLiteral("UPDATE huiyuanxinxi SET 姓名 = 'TOM' WHERE rowid % 3 = 0")));
            // Rowids divisible by 15 are both renamed and then deleted.
            QVERIFY(m_db->execute(QStringLiteral("DELETE FROM huiyuanxinxi WHERE rowid % 5 = 0")));
        } else if (write == "reopen") {
            m_db.reset(); // the index goes with its connection
            // Written while no connection of this program is open; the reopened connection makes
            // its index from the changed file.
            writeFromElsewhere(QStringLiteral("UPDATE huiyuanxinxi SET 卡号 = 'x' || 卡号, 姓名 = 'tom';"));
            m_db = SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword);
            QVERIFY(m_db);
        }
        compareEverySearch("after");
        compareEveryTypeAhead("after");
    }

    // A read that fails says so instead of giving an empty answer, and the
    // next search is whole again.
    void aFailedReadIsReported_data() {
        QTest::addColumn<bool>("built");
        QTest::addColumn<bool>("written");
        QTest::newRow("first search") << false << false;
        QTest::newRow("index made") << true << false;
        QTest::newRow("rows written since") << true << true;
    }
    void aFailedReadIsReported() {
        QFETCH(bool, built);
        QFETCH(bool, written);
        // n is the statement to fail in this round. The loop ends once the search runs fewer than
        // n statements, after each of its statements has failed once.
        for (int n = 1;; ++n) {
            // A fresh connection, so a fresh index, for each statement to fail.
            m_db.reset();
            m_db = SqlConnection::open(m_dir->databaseFile(), m_dir->config().databasePassword);
            QVERIFY(m_db);
            // Searching before failure is switched on makes the index; "t" must match stored rows.
            if (built)
                QVERIFY(!searchMemberKeys(*m_db, QStringLiteral("姓名"), "t").empty());
            if (written)
                insertMember({"tomtom", QStringLiteral("T%1").arg(n), "T2", "T3"});
            failNthStatement(n);
            bool failed = false;
            const RowKeys found = searchMemberKeys(*m_db, QStringLiteral("姓名"), "t", &failed);
            const int statements = statementsRun();
            // Off again before the checks, whose own statements must not fail.
            failNthStatement(0);
            if (statements < n) {
                QVERIFY(!failed);
                // n > 1 proves the search ran at least one statement, so some failure was really
                // tried.
                QVERIFY(n > 1);
                break;
            }
            QVERIFY2(failed, qPrintable(QString::number(n)));
            QVERIFY(found.empty());
            // The same connection must give whole answers after the failure.
            compareEverySearch("after a failed read");
        }
    }
};

QTEST_MAIN(TestMemberSearchIndex)
#include "tst_membersearchindex.moc"
