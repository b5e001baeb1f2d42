// Generates repeatable test data for the benchmark's database: members, an operation log,
// consumption records and one member's own history. A seeded Generator draws names, phones and
// addresses from fixed tables. fillMemberTable and fillOperationLog write straight to the keyed
// file through sqlite3: openForFilling leaves a transaction open, and each fill commits it at the
// end. fillInChild runs such a fill in a forked process. fillConsumptionRecords and
// fillMemberHistory work through an open SqlConnection instead, each inserting its rows with one
// recursive SQL statement inside a DbTransaction. SQLITE_HAS_CODEC must be defined before
// sqlite3.h is included, so that the header declares sqlite3_key.
#define SQLITE_HAS_CODEC 1
#include "members.h"

#include "platform/database.h"

#include "services/membertotals.h"
#include "services/mnemonic.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Surnames roughly by their frequency, the commonest first.
const char* const kSurnames[] = {
    "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "徐", "孙", "马", "朱", "胡", "郭",   "何",
    "高", "林", "罗", "郑", "梁", "谢", "宋", "唐", "许", "韩", "冯", "邓", "曹", "彭", "曾", "肖",   "田",
    "董", "袁", "潘", "于", "蒋", "蔡", "余", "杜", "叶", "程", "苏", "魏", "吕", "丁", "任", "沈",   "姚",
    "卢", "姜", "崔", "钟", "谭", "陆", "汪", "范", "金", "石", "廖", "贾", "夏", "韦", "付", "方",   "白",
    "邹", "孟", "熊", "秦", "邱", "江", "尹", "薛", "闫", "段", "雷", "侯", "龙", "史", "陶", "黎",   "贺",
    "顾", "毛", "郝", "龚", "邵", "万", "钱", "严", "覃", "武", "戴", "莫", "孔", "向", "汤", "欧阳", "司马"};

// Given-name characters, drawn uniformly; a name takes one of them three times in ten and two
// otherwise.
const char* const kGiven[] = {"伟", "芳", "娜", "秀", "英", "敏", "静", "丽", "强", "磊", "军", "洋", "勇",
                              "艳", "杰", "娟", "涛", "明", "超", "兰", "霞", "平", "刚", "桂", "文", "华",
                              "辉", "建", "国", "红", "玉", "梅", "鹏", "飞", "斌", "波", "宇", "浩", "凯",
                              "健", "俊", "帆", "帅", "旭", "宁", "林", "欣", "晨", "雪", "琳", "婷", "佳",
                              "怡", "子", "涵", "梓", "轩", "一", "诺", "雨", "萱", "思", "博", "嘉", "豪",
                              "瑞", "泽", "宏", "志", "海", "春", "燕", "晓", "东", "云", "亮", "成", "荣",
                              "新", "丹", "萍", "鑫", "彬", "慧", "颖", "倩", "莉", "青", "岩", "小"};

const char* const kStreets[] = {"中山路", "人民路",   "解放路", "建设路",   "和平路", "新华路",
                                "文化路", "湖滨南路", "厦禾路", "莲前西路", "嘉禾路", "仙岳路"};
const char* const kDistricts[] = {"思明区", "湖里区", "集美区", "海沧区", "同安区", "翔安区"};
const char* const kCardTypes[] = {"积分卡", "消费卡", "次数卡"};

// Every call advances the one engine, so the order of calls in a fill fixes every later value.
// Adding or moving a draw changes all the rows after it.
class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}
    // Returns 0 to below - 1; below must be positive.
    int uniform(int below) { return std::uniform_int_distribution<int>(0, below - 1)(m_rng); }
    // Zipf-like pick: low indices much more often.
    int frequent(int size) {
        const double u = std::uniform_real_distribution<double>(0, 1)(m_rng);
        return std::min(size - 1, int(size * u * u * u));
    }
    QString name() {
        QString n = QString::fromUtf8(kSurnames[frequent(int(std::size(kSurnames)))]);
        const int given = uniform(10) < 3 ? 1 : 2;
        for (int i = 0; i < given; ++i)
            n += QString::fromUtf8(kGiven[uniform(int(std::size(kGiven)))]);
        return n;
    }
    QString digits(int count) {
        QString d;
        for (int i = 0; i < count; ++i)
            d += QChar(u'0' + uniform(10));
        return d;
    }
    QString mobile() {
        static const char* const prefixes[] = {"13", "15", "18", "17", "19", "14"};
        // A two-digit prefix plus nine random digits makes an 11-digit mobile number.
        return QString::fromLatin1(prefixes[uniform(int(std::size(prefixes)))]) + digits(9);
    }
    QString address() {
        return QStringLiteral("福建省厦门市") +
               QString::fromUtf8(kDistricts[uniform(int(std::size(kDistricts)))]) +
               QString::fromUtf8(kStreets[uniform(int(std::size(kStreets)))]) +
               QString::number(1 + uniform(300)) + QStringLiteral("号");
    }

private:
    std::mt19937 m_rng;
};

// SQLITE_TRANSIENT makes SQLite copy the bytes, which the statement needs because u is destroyed
// when this returns.
void bindText(sqlite3_stmt* stmt, int at, const QString& text) {
    const QByteArray u = text.toUtf8();
    sqlite3_bind_text(stmt, at, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Opens the keyed file and begins the one transaction of a fill; the step
// that failed, or none.
const char* openForFilling(const QString& databaseFile, const QString& key, sqlite3** db) {
    // Without SQLITE_OPEN_CREATE the file must already exist with its tables.
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return "open";
    const QByteArray k = key.toUtf8();
    // The key must be set before any statement reads the file.
    sqlite3_key(*db, k.constData(), int(k.size()));
    applyCipherSettings(*db);
    // Returns with this transaction still open; the caller commits it.
    if (sqlite3_exec(*db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
        return "begin";
    return nullptr;
}

} // namespace

bool fillInChild(const char* what, const std::function<bool(QString* error)>& fill) {
    // Flushes every stdio buffer before the fork; otherwise text still waiting in a buffer would
    // be written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        QString error;
        const bool ok = fill(&error);
        if (!ok)
            std::fprintf(stderr, "filling %s failed: %s\n", what, qUtf8Printable(error));
        // _exit skips atexit handlers and static destructors, so the child leaves the parent's
        // objects and files as they are.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    // True only when the child ended normally with status 0; a child killed by a signal counts as
    // a failure.
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool fillMemberTable(const QString& databaseFile, const QString& key, int count, QString* error) {
    sqlite3* db = nullptr;
    // Reads the connection's error message before closing it. The open transaction ends
    // uncommitted.
    const auto fail = [&](const char* what) {
        *error = QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return false;
    };
    if (const char* failed = openForFilling(databaseFile, key, &db))
        return fail(failed);
    // Stops at the first statement that fails.
    const auto run = [&db](const QStringList& statements) {
        for (const QString& statement : statements)
            if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
        return true;
    };
    // The member totals are made again once the members are in: a million
    // single-row inserts in one transaction, each moving the totals, would
    // copy the pages they touch to a statement journal every time.
    if (!run(memberTotalsDropped()))
        return fail("drop the member totals");
    sqlite3_stmt* insert = nullptr;
    const char* sql =
        "INSERT INTO huiyuanxinxi (助记码, 卡类型, 卡号, 姓名, 性别, 生日, 开卡时间, 到期时间, 联系方式, "
        "联系地址, 存储金额, 次数, 积分, 用户密码, 备注, 证件号码, 最后一次消费时间) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    if (sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) != SQLITE_OK)
        return fail("prepare");

    // With a fixed seed, two runs at the same count write the same rows.
    Generator gen(20100105);
    // The frequent surnames make names repeat, so each distinct name's mnemonic is worked out only
    // once.
    QHash<QString, QString> mnemonics;
    for (int i = 0; i < count; ++i) {
        const QString name = gen.name();
        auto it = mnemonics.find(name);
        if (it == mnemonics.end())
            it = mnemonics.insert(name, makeMnemonicCode(name));
        const int type = gen.uniform(3);
        bindText(insert, 1, *it);
        bindText(insert, 2, QString::fromUtf8(kCardTypes[type]));
        // Serial and unique within a fill: row 0 gets "86-100001" and row 9 gets "86-100010".
        bindText(insert, 3, QStringLiteral("86-") + QString::number(100001 + i));
        bindText(insert, 4, name);
        bindText(insert, 5, gen.uniform(2) ? QStringLiteral("男") : QStringLiteral("女"));
        // Days run only to 28, so every month-day pair exists.
        bindText(insert, 6,
                 QString::number(1 + gen.uniform(12)) + QStringLiteral("月") +
                     QString::number(1 + gen.uniform(28)) + QStringLiteral("日"));
        // The year is 2010 to 2023; for example, uniform(14) = 13 gives "2023".
        bindText(insert, 7,
                 QStringLiteral("20%1-%2-%3")
                     .arg(10 + gen.uniform(14), 2, 10, QChar(u'0'))
                     .arg(1 + gen.uniform(12), 2, 10, QChar(u'0'))
                     .arg(1 + gen.uniform(28), 2, 10, QChar(u'0')));
        // One member in four has an expiry date.
        if (gen.uniform(4) == 0)
            bindText(insert, 8, QStringLiteral("2026-12-31 00:00:00"));
        else
            sqlite3_bind_null(insert, 8);
        bindText(insert, 9, gen.mobile());
        bindText(insert, 10, gen.address());
        // Only a 消费卡 (type 1) holds money: a whole number of cents, up to 999.99. Only a 次数卡 (type
        // 2) holds a count, 0 to 49.
        sqlite3_bind_double(insert, 11, type == 1 ? gen.uniform(100000) / 100.0 : 0);
        sqlite3_bind_double(insert, 12, type == 2 ? gen.uniform(50) : 0);
        sqlite3_bind_double(insert, 13, gen.uniform(5000));
        // Type 1 members also get a six-digit password and an 18-character ID number.
        bindText(insert, 14, type == 1 ? gen.digits(6) : QString());
        bindText(insert, 15, QString());
        bindText(insert, 16, type == 1 ? QStringLiteral("3502") + gen.digits(14) : QString());
        // One member in three has a last visit, in the form "2024-0M-1D" with M from 1 to 9 and D
        // from 0 to 9.
        if (gen.uniform(3) == 0)
            bindText(insert, 17, QStringLiteral("2024-0%1-1%2").arg(1 + gen.uniform(9)).arg(gen.uniform(10)));
        else
            sqlite3_bind_null(insert, 17);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            sqlite3_finalize(insert);
            return fail("insert");
        }
        // The bindings survive the reset, but each row rebinds all 17 columns, so nothing carries
        // over from one row to the next.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The totals are rebuilt inside the same transaction, so the commit saves the members and the
    // totals together.
    if (!run(memberTotalsSchema().inOrder()))
        return fail("make the member totals");
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("commit");
    sqlite3_close_v2(db);
    return true;
}

bool fillOperationLog(const QString& databaseFile, const QString& key, int count, int members,
                      QString* error) {
    sqlite3* db = nullptr;
    const auto fail = [&](const char* what) {
        *error = QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return false;
    };
    if (const char* failed = openForFilling(databaseFile, key, &db))
        return fail(failed);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO caozuojilu (操作员, 操作时间, 操作事件信息) VALUES (?, ?, ?)", -1,
                           &insert, nullptr) != SQLITE_OK)
        return fail("prepare");

    // The front-desk operator appears three times in five entries, so about three rows in five are
    // logged under that name.
    static const char* const operators[] = {"前台服务员", "前台服务员", "前台服务员", "店长", "收银员小王"};
    // 365 + 366 + 365 days, covering 2023 through 2025.
    constexpr int kDays = 1096;
    const QDate firstDay(2023, 1, 1);
    Generator gen(20230101);
    // At least 1, so uniform is never asked for a range of zero.
    const int cards = std::max(1, members);
    for (int i = 0; i < count; ++i) {
        const QString card = QStringLiteral("86-") + QString::number(100001 + gen.uniform(cards));
        QString event;
        // Cases 0 to 4 each get one roll in eight; the default, a points-card purchase, takes the
        // other three.
        switch (gen.uniform(8)) {
        case 0:
            event = QStringLiteral("会员挂失：卡号：") + card + QStringLiteral("已挂失");
            break;
        case 1:
            event = QStringLiteral("会员取消挂失：卡号：") + card + QStringLiteral("已取消挂失");
            break;
        case 2:
            event = QStringLiteral("修改卡号密码：修改卡号：") + card + QStringLiteral("的密码");
            break;
        case 3:
            event = QStringLiteral("会员充值：卡号：") + card + QStringLiteral("充值金额：") +
                    QString::number(50 * (1 + gen.uniform(20))) + QStringLiteral("元");
            break;
        case 4:
            event = QStringLiteral("会员信息修改：卡号：") + card + QStringLiteral("姓名：") + gen.name();
            break;
        default:
            event = QStringLiteral("积分卡消费：卡号：") + card + QStringLiteral("消费金额：") +
                    QString::number(1 + gen.uniform(500)) + QStringLiteral("元");
        }
        bindText(insert, 1, QString::fromUtf8(operators[gen.uniform(int(std::size(operators)))]));
        // Spreads the rows evenly, oldest first. With count = 2192, row 2 falls on day 1 and the
        // last row on day 1095. The 64-bit product keeps i × 1096 from overflowing once i passes
        // about two million.
        const QDate day = firstDay.addDays(qint64(i) * kDays / std::max(1, count));
        bindText(insert, 2, day.toString(QStringLiteral("yyyy-MM-dd")));
        bindText(insert, 3, event);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            sqlite3_finalize(insert);
            return fail("insert");
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("commit");
    sqlite3_close_v2(db);
    return true;
}

bool fillConsumptionRecords(const std::shared_ptr<SqlConnection>& db) {
    constexpr int kConsumptionRecords = 1000000;
    // Only the missing rows are inserted, so a second call adds nothing.
    const int have = db->scalar(QStringLiteral("SELECT count(*) FROM xiaofeijilu")).toInt();
    if (have >= kConsumptionRecords)
        return true;
    // The bench's member rows are numbered without gaps.
    const qint64 first = db->scalar(QStringLiteral("SELECT min(rowid) FROM huiyuanxinxi")).toLongLong();
    const qint64 members = db->scalar(QStringLiteral("SELECT count(*) FROM huiyuanxinxi")).toLongLong();
    // Returns here because the join below needs a nonzero member count to divide by.
    if (members == 0)
        return false;
    DbTransaction fill(db);
    // Row i goes to the member with rowid first + i % members; with first = 1 and 100000 members,
    // i = 1 goes to rowid 2 and i = 100000 back to rowid 1. The date repeats every 730 days, the
    // amount every 200, and the count cycles 0, 1, 2.
    const bool ok = db->execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO xiaofeijilu (消费卡号, 消费姓名, 消费时间, 消费金额, 消费次数, 消费商品) "
                       "SELECT m.卡号, m.姓名, date('2023-01-01', '+' || (n.i % 730) || ' days'), n.i % 200, "
                       "n.i % 3, '可乐' "
                       "FROM n JOIN huiyuanxinxi m ON m.rowid = ? + n.i % ?"),
        {kConsumptionRecords - have, first, members});
    // True only when both the insert and the commit succeed.
    return ok && fill.commit();
}

QString fillMemberHistory(const std::shared_ptr<SqlConnection>& db, int records) {
    QString card;
    QString name;
    db->forEach(
        QStringLiteral("SELECT 卡号, 姓名 FROM huiyuanxinxi WHERE 卡类型 = '积分卡' ORDER BY rowid LIMIT 1"),
        {}, [&](const SqlConnection::Row& r) {
            card = r.text(0);
            name = r.text(1);
        });
    // With no points-card member there is no history to write, and the empty card number tells the
    // caller so.
    if (card.isEmpty())
        return {};
    DbTransaction fill(db);
    // Every row carries the same card and name; the amounts step through 0.0 to 199.9, and the
    // count is always 0.
    const bool ok = db->execute(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO xiaofeijilu (消费卡号, 消费姓名, 消费时间, 消费金额, 消费次数, 消费商品) "
            "SELECT ?, ?, date('2023-01-01', '+' || (n.i % 730) || ' days'), (n.i % 2000) / 10.0, 0, "
            "'洗车' FROM n"),
        {records, card, name});
    return ok && fill.commit() ? card : QString();
}
