// The member list: the full load and the quick search, each search beside
// the bare SQL query of the same search on the same open database.
#include "bench.h"

#include "app/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTextStream>

#include <sqlite3.h>
#include <unistd.h>

namespace {

struct Search {
    int mode;       // item of 组合框查询方式
    QString column; // the column that mode searches
};

const Search kSearches[] = {
    {0, QStringLiteral("卡号")}, {1, QStringLiteral("助记码")}, {2, QStringLiteral("联系方式")}};

int countContaining(SqlConnection& db, const QString& column, const QString& text) {
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM huiyuanxinxi WHERE ") + column +
                    QStringLiteral(" LIKE ? ESCAPE '\\'"),
                {likeContains(text)})
        .toInt();
}

QString valueAt(SqlConnection& db, const QString& column, const QString& where, QVariantList params,
                int offset) {
    params << offset;
    return db
        .scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM huiyuanxinxi WHERE ") + where +
                    QStringLiteral(" ORDER BY rowid LIMIT 1 OFFSET ?"),
                params)
        .toString();
}

// The letter found in the mnemonics of about a fifth of the members.
QString pinyinLetter(SqlConnection& db, int members) {
    QString best;
    int bestDistance = members;
    for (char c = 'a'; c <= 'z'; ++c) {
        const QString letter(QLatin1Char{c});
        const int distance = std::abs(countContaining(db, QStringLiteral("助记码"), letter) - members / 5);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = letter;
        }
    }
    return best;
}

// What an operator types: a pinyin text growing from that letter, and the
// last digits of a member's card number or phone.
QStringList searchTexts(SqlConnection& db, int members, int mode) {
    if (mode == 1) {
        const QString letter = pinyinLetter(db, members);
        const QString three = valueAt(db, QStringLiteral("助记码"),
                                      QStringLiteral("助记码 LIKE ? ESCAPE '\\' AND length(助记码) = 3"),
                                      {likeStartsWith(letter)}, 0);
        QString four = valueAt(db, QStringLiteral("助记码"), QStringLiteral("length(助记码) = 4"), {}, 0);
        if (four.isEmpty())
            four = three + QStringLiteral("x");
        return {letter, three.left(2), four};
    }
    const QString value = valueAt(db, kSearches[mode].column, QStringLiteral("1"), {}, members / 2);
    return {value.right(1), value.right(2), value.right(4)};
}

// Steps through the rows of the search, touching the three columns the list shows.
void bareQuery(sqlite3* db, const QString& column, const QString& text) {
    const QByteArray sql = (QStringLiteral("SELECT 姓名, 卡号, 联系方式 FROM huiyuanxinxi WHERE ") + column +
                            QStringLiteral(" LIKE ? ESCAPE '\\' ORDER BY rowid"))
                               .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    const QByteArray pattern = likeContains(text).toUtf8();
    sqlite3_bind_text(stmt, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
    volatile qsizetype bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < 3; ++c) {
            sqlite3_column_text(stmt, c);
            bytes = bytes + sqlite3_column_bytes(stmt, c);
        }
    }
    sqlite3_finalize(stmt);
}

void memberListFigures(BenchRun& run) {
    MainWindow* main = run.main;
    auto db = main->desk().connection();
    auto* box = main->findChild<QLineEdit*>(QStringLiteral("编辑框查询会员"));
    auto* modes = main->findChild<QComboBox*>(QStringLiteral("组合框查询方式"));
    auto* list = main->findChild<QTableView*>(QStringLiteral("超级列表框载入会员数据"));
    // Each figure ends with the list painted, as the operator sees it.
    const auto painted = [list](const std::function<void()>& fn) {
        return [list, fn] {
            fn();
            list->viewport()->repaint();
        };
    };

    run.figure(QStringLiteral("loadMemberList"), painted([main] { main->loadMemberList(); }));
    // A letter typed into the list itself: Qt's type-ahead reads every row
    // when nothing matches.
    run.figure(QStringLiteral("list type-ahead without a match"), [list] {
        list->keyboardSearch(QStringLiteral("~"));
        list->keyboardSearch(QString());
    });
    // The name of the member halfway down, typed from the top: the jump to it.
    const QString halfway = main->memberListText(run.members / 2, 0);
    run.figure(QStringLiteral("list type-ahead"), [list, halfway] {
        list->setCurrentIndex(list->model()->index(0, 0));
        list->keyboardSearch(QString());
        list->keyboardSearch(halfway);
    });

    for (const Search& search : kSearches) {
        const QStringList texts = searchTexts(*db, run.members, search.mode);
        const QString modeName = modes->itemText(search.mode);
        modes->setCurrentIndex(search.mode);
        for (const QString& text : texts) {
            const QString len = QString::number(text.size());
            QTextStream(stderr) << modeName << " \"" << text << "\" matches "
                                << countContaining(*db, search.column, text) << " members" << Qt::endl;
            // The text goes in quietly; each timed run is one keystroke's search.
            box->blockSignals(true);
            box->setText(text);
            box->blockSignals(false);
            run.figure(QStringLiteral("quickSearchMembers ") + modeName + QLatin1Char(' ') + len,
                       painted([main] { main->quickSearchMembers(); }));
            run.figure(QStringLiteral("bare query ") + modeName + QLatin1Char(' ') + len,
                       [&db, &search, &text] { bareQuery(db->handle(), search.column, text); });
        }
    }
    // Ends with the full list on screen, as the memory figure should see it.
    main->loadMemberList();
    QApplication::processEvents();
    BenchRun::print(QStringLiteral("rss with the full member list"),
                    QString::number(residentMegabytes()) + QStringLiteral(" MB"));
}

} // namespace

MC_BENCH_GROUP(10, "member list", memberListFigures);
