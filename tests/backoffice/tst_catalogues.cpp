// The goods and gift catalogues of the back office.
#include "backoffice/catalogues/giftswindow.h"
#include "backoffice/catalogues/goodswindow.h"
#include "backofficefixture.h"
#include "form.h"
#include "platform/numbertext.h"
#include "platform/ui/recordlist.h"
#include "ui_backofficewindow.h"
#include "ui_giftswindow.h"
#include "ui_goodswindow.h"
#include "uidriver.h"

#include <QTest>

namespace {

// Flattens each top-level row of the list into one string, its cells joined by '|', so a
// two-column gift row reads "杯子|100"; child items are not visited. This is the same shape stored()
// gives, so a list and a table compare directly.
QStringList listed(const RecordList* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        rows << cells.join(u'|');
    }
    return rows;
}

// Runs the query on the fixture's database and joins each result row's cells with '|', giving one
// string per row in the query's order.
QStringList stored(BackOfficeFixture& f, const QString& sql) {
    QStringList rows;
    f.db()->forEach(sql, {}, [&](const SqlConnection::Row& r) {
        QStringList cells;
        for (int c = 0; c < r.columnCount(); ++c)
            cells << r.text(c);
        rows << cells.join(u'|');
    });
    return rows;
}

QStringList goodsStored(BackOfficeFixture& f) {
    // Ordering by rowid gives insertion order, so a row put in behind the window comes last, as
    // 'Cola' does in goodsAdd.
    return stored(f, "select 商品名称 from shangpinjilu order by rowid");
}
// Name and points; points that are stored as anything but a number show as such.
QStringList giftsStored(BackOfficeFixture& f) {
    QStringList rows;
    f.db()->forEach("select 礼品名称, 礼品积分, typeof(礼品积分) from lipinjilu order by rowid", {},
                    [&](const SqlConnection::Row& r) {
                        // SQLite's typeof tells how the value was stored. Only "real" and
                        // "integer" go through numberText, so 100 reads "100" and 50.5 reads
                        // "50.5". Text such as 'abc' would read "text:abc" and could never match
                        // an expected "name|number" row.
                        const bool number = r.text(2) == "real" || r.text(2) == "integer";
                        rows << r.text(0) + "|" +
                                    (number ? numberText(r.number(1)) : r.text(2) + ":" + r.text(1));
                    });
    return rows;
}

// Only makes the row current. The gift window is checked to fill its boxes on this alone, while
// the goods tests also emit itemActivated to enter rename mode.
void select(RecordList* list, int row) {
    list->setCurrentItem(list->topLevelItem(row));
}

} // namespace

// Each slot builds its own BackOfficeFixture before its window, so every slot starts from its own
// database and an empty record of boxes. f.boxes captures message boxes instead of showing them. A
// question with no answer set is accepted, and answer() sets the reply of one question only, as
// the Cancel followed by an accepted second click in giftsChangeAndDelete shows.
class TestCatalogues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void goodsAdd() {
        BackOfficeFixture f;
        QVERIFY(f.ok);
        GoodsWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("商品添加"));
        QCOMPARE(form(w)->状态条商品数量->part(0), QStringLiteral("当前商品记录： 0条"));
        QCOMPARE(form(w)->按钮确定添加商品->text(), QStringLiteral("添加"));
        QVERIFY(!form(w)->标签选中商品名称->isVisible());

        form(w)->按钮确定添加商品->click();
        QCOMPARE(f.boxes.texts(), QStringList{"请输入商品名称！"});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("商品添加"));

        f.boxes.clear();
        form(w)->编辑框添加商品->setText("可乐");
        form(w)->按钮确定添加商品->click();
        form(w)->编辑框添加商品->setText("雪碧");
        form(w)->按钮确定添加商品->click();
        // Each success raises its own box and reloads the list and the status count, which then
        // read both rows and "2条". The name box is emptied after each one.
        QCOMPARE(f.boxes.texts(), QStringList({"商品添加成功！", "商品添加成功！"}));
        QCOMPARE(listed(form(w)->超级列表框商品列表), QStringList({"可乐", "雪碧"}));
        QCOMPARE(form(w)->状态条商品数量->part(0), QStringLiteral("当前商品记录： 2条"));
        QCOMPARE(form(w)->编辑框添加商品->text(), QString());

        f.boxes.clear();
        form(w)->编辑框添加商品->setText("可乐");
        form(w)->按钮确定添加商品->click();
        // The window's own check finds the duplicate and still empties the box, unlike the
        // database failure below, which keeps the text.
        QCOMPARE(f.boxes.texts(), QStringList{"已有此项商品信息！请勿重复添加"});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("商品添加"));
        QCOMPARE(form(w)->编辑框添加商品->text(), QString());
        // Another letter case is another text, but the table keeps names unique
        // without it: the insert fails and the box keeps the text.
        f.boxes.clear();
        // This row goes straight into the table, so the window's list does not show it. The
        // window's own duplicate check lets "cola" through to the insert, which the table then
        // rejects.
        QVERIFY(f.db()->execute("insert into shangpinjilu (商品名称) values ('Cola')"));
        form(w)->编辑框添加商品->setText("cola");
        form(w)->按钮确定添加商品->click();
        QCOMPARE(f.boxes.texts(), QStringList{"商品添加失败！"});
        QCOMPARE(form(w)->编辑框添加商品->text(), QStringLiteral("cola"));
        QCOMPARE(goodsStored(f), QStringList({"可乐", "雪碧", "Cola"}));
    }

    // Activating a row enters rename mode. pickedName() holds the old name the update looks for,
    // apart from the box the user edits.
    void goodsRename() {
        BackOfficeFixture f;
        QVERIFY(f.db()->execute("insert into shangpinjilu (商品名称) values ('可乐'), ('雪碧')"));
        GoodsWindow w;
        RecordList* list = form(w)->超级列表框商品列表;
        select(list, 0);
        // Emits the list's public signal directly, as a double click or Enter on the row would.
        Q_EMIT list->itemActivated(list->topLevelItem(0), 0);
        QCOMPARE(form(w)->编辑框添加商品->text(), QStringLiteral("可乐"));
        QCOMPARE(form(w)->按钮确定添加商品->text(), QStringLiteral("修改"));
        QCOMPARE(w.pickedName(), QStringLiteral("可乐"));

        // To itself, to another row's name, to nothing: refused, nothing asked.
        form(w)->按钮确定添加商品->click();
        form(w)->编辑框添加商品->setText("雪碧");
        form(w)->按钮确定添加商品->click();
        // The first click failed because the unchanged name matches its own row. The duplicate
        // refusal empties the box, so the third click meets an empty name and gets the empty-name
        // message.
        QCOMPARE(form(w)->编辑框添加商品->text(), QString());
        form(w)->按钮确定添加商品->click();
        QCOMPARE(f.boxes.texts(), QStringList({"已有此项商品信息！请勿重复添加",
                                               "已有此项商品信息！请勿重复添加", "请输入商品名称！"}));
        // All three refusals use the rename title, not the add title of goodsAdd.
        for (const MessageRequest& box : f.boxes.boxes())
            QCOMPARE(box.title, QStringLiteral("商品修改"));

        f.boxes.clear();
        form(w)->编辑框添加商品->setText("橙汁");
        // Cancel on the confirmation writes nothing and keeps the new name in the box, so the next
        // click asks again.
        f.boxes.answer(MsgButton::Cancel);
        form(w)->按钮确定添加商品->click();
        QCOMPARE(f.boxes.texts(), QStringList{"确定修改商品名称为：橙汁吗？"});
        QCOMPARE(f.boxes.boxes().first().buttons, MsgButton::Ok | MsgButton::Cancel);
        QCOMPARE(goodsStored(f), QStringList({"可乐", "雪碧"}));
        QCOMPARE(form(w)->编辑框添加商品->text(), QStringLiteral("橙汁"));

        f.boxes.clear();
        form(w)->按钮确定添加商品->click();
        QCOMPARE(f.boxes.texts(), QStringList({"确定修改商品名称为：橙汁吗？", "商品修改成功！"}));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("商品成功"));
        QCOMPARE(goodsStored(f), QStringList({"橙汁", "雪碧"}));
        QCOMPARE(listed(list), QStringList({"橙汁", "雪碧"}));
        QCOMPARE(form(w)->编辑框添加商品->text(), QString());
        // After a success the window stays in rename mode, and pickedName() follows the new name,
        // so a further change looks for "橙汁".
        QCOMPARE(form(w)->按钮确定添加商品->text(), QStringLiteral("修改"));
        QCOMPARE(w.pickedName(), QStringLiteral("橙汁"));

        // The picked row went meanwhile: the change matches nothing.
        f.boxes.clear();
        // With the row removed behind the window, the update still looks for "橙汁" and matches no
        // row. The window reports a failure under the rename title instead of a success.
        QVERIFY(f.db()->execute("delete from shangpinjilu where 商品名称 = '橙汁'"));
        form(w)->编辑框添加商品->setText("果汁");
        form(w)->按钮确定添加商品->click();
        QCOMPARE(f.boxes.texts(), QStringList({"确定修改商品名称为：果汁吗？", "商品修改失败！"}));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("商品修改"));
        QCOMPARE(goodsStored(f), QStringList({"雪碧"}));

        // Refresh leaves rename mode, empties the box and reloads the list from the table, which
        // drops the row deleted above.
        form(w)->按钮刷新商品->click();
        QCOMPARE(form(w)->按钮确定添加商品->text(), QStringLiteral("添加"));
        QCOMPARE(form(w)->编辑框添加商品->text(), QString());
        QCOMPARE(listed(list), QStringList({"雪碧"}));
    }

    void goodsDelete() {
        BackOfficeFixture f;
        QVERIFY(f.db()->execute("insert into shangpinjilu (商品名称) values ('可乐'), ('雪碧')"));
        GoodsWindow w;
        RecordList* list = form(w)->超级列表框商品列表;
        form(w)->按钮确定删除->click();
        QCOMPARE(f.boxes.texts(), QStringList{"请选中需要删除的商品信息"}); // nothing asked
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("商品删除"));

        // The row deleted is the one selected, also when another was activated before.
        select(list, 0);
        Q_EMIT list->itemActivated(list->topLevelItem(0), 0);
        select(list, 1);
        f.boxes.clear();
        // Cancel keeps both rows. The next click, with no answer set, is accepted and deletes row
        // 1 ("雪碧"), although row 0 was the activated one.
        f.boxes.answer(MsgButton::Cancel);
        form(w)->按钮确定删除->click();
        QCOMPARE(f.boxes.texts(), QStringList{"您确定删除此项商品信息吗？"});
        QCOMPARE(goodsStored(f), QStringList({"可乐", "雪碧"}));

        f.boxes.clear();
        form(w)->按钮确定删除->click();
        QCOMPARE(f.boxes.texts(), QStringList({"您确定删除此项商品信息吗？", "商品信息删除成功！"}));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("删除商品"));
        QCOMPARE(goodsStored(f), QStringList({"可乐"}));
        QCOMPARE(listed(list), QStringList({"可乐"}));
        // A delete also resets the window: add mode, an empty box, and the count reread from the
        // table.
        QCOMPARE(form(w)->状态条商品数量->part(0), QStringLiteral("当前商品记录： 1条"));
        QCOMPARE(form(w)->按钮确定添加商品->text(), QStringLiteral("添加"));
        QCOMPARE(form(w)->编辑框添加商品->text(), QString());

        // Gone meanwhile: the failure, the list as it was.
        select(list, 0);
        QVERIFY(f.db()->execute("delete from shangpinjilu"));
        f.boxes.clear();
        form(w)->按钮确定删除->click();
        QCOMPARE(f.boxes.texts(), QStringList({"您确定删除此项商品信息吗？", "商品信息删除失败！"}));
        // The failed delete does not reload the list, which still shows the row the table no
        // longer has.
        QCOMPARE(listed(list), QStringList({"可乐"}));
    }

    // Each row starts from one stored gift, 杯子 with 100 points. rows is what both the table and
    // the window's list must show afterwards, and message is the only box expected.
    void giftsAdd_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("rows"); // stored afterwards
        const QStringList before{"杯子|100"};
        QTest::newRow("no name") << ""
                                 << "10"
                                 << "请输入礼品名称" << before;
        QTest::newRow("no points") << "雨伞"
                                   << ""
                                   << "请输入礼品积分" << before;
        // Points that are not wholly a number get the same failure text as a failed insert, and
        // nothing is stored; "12abc" is not read as 12.
        QTest::newRow("points no number") << "雨伞"
                                          << "abc"
                                          << "礼品添加失败！" << before;
        QTest::newRow("points half a number") << "雨伞"
                                              << "12abc"
                                              << "礼品添加失败！" << before;
        QTest::newRow("exists") << "杯子"
                                << "5"
                                << "已有此项礼品信息！请勿重复添加" << before;
        // The blanks around the points are dropped and the value is stored as a number, so
        // giftsStored reads it back through numberText as "50.5".
        QTest::newRow("added") << "雨伞"
                               << " 50.5 "
                               << "礼品添加成功！" << (before + QStringList{"雨伞|50.5"});
    }
    void giftsAdd() {
        QFETCH(QString, name);
        QFETCH(QString, points);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        BackOfficeFixture f;
        QVERIFY(f.db()->execute("insert into lipinjilu (礼品名称, 礼品积分) values ('杯子', 100)"));
        GiftsWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("礼品添加"));
        form(w)->编辑框添加礼品->setText(name);
        form(w)->编辑框需要积分->setText(points);
        form(w)->按钮确定添加礼品->click();
        QCOMPARE(f.boxes.texts(), QStringList{message});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("礼品添加"));
        QCOMPARE(giftsStored(f), rows);
        QCOMPARE(listed(form(w)->超级列表框礼品列表), rows);
        // The count follows the rows: "1条" after a refusal, "2条" after the add.
        QCOMPARE(form(w)->状态条礼品数量->part(0), "当前礼品记录： " + QString::number(rows.size()) + "条");
        // Only a success and a duplicate empty the name box; missing fields and refused points
        // keep what was typed.
        const bool emptied = message == "礼品添加成功！" || message == "已有此项礼品信息！请勿重复添加";
        QCOMPARE(form(w)->编辑框添加礼品->text(), emptied ? QString() : name);
    }

    void giftsChangeAndDelete() {
        BackOfficeFixture f;
        QVERIFY(
            f.db()->execute("insert into lipinjilu (礼品名称, 礼品积分) values ('杯子', 100), ('雨伞', 50)"));
        GiftsWindow w;
        RecordList* list = form(w)->超级列表框礼品列表;
        QCOMPARE(listed(list), QStringList({"杯子|100", "雨伞|50"}));

        // For gifts, making a row current alone fills both boxes, switches the button to "修改" and
        // locks the name box, so a change can alter the points only. pickedName() names the row
        // the update targets.
        select(list, 1);
        QCOMPARE(form(w)->编辑框添加礼品->text(), QStringLiteral("雨伞"));
        QCOMPARE(form(w)->编辑框需要积分->text(), QStringLiteral("50"));
        QCOMPARE(form(w)->按钮确定添加礼品->text(), QStringLiteral("修改"));
        QVERIFY(!form(w)->编辑框添加礼品->isEnabled());
        QCOMPARE(w.pickedName(), QStringLiteral("雨伞"));

        form(w)->编辑框需要积分->clear();
        form(w)->按钮确定添加礼品->click();
        QCOMPARE(f.boxes.texts(), QStringList{"请输入礼品积分"});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("礼品修改"));

        f.boxes.clear();
        form(w)->编辑框需要积分->setText("abc");
        form(w)->按钮确定添加礼品->click();
        // Non-numeric points pass the empty check and are asked about, then fail, leaving both
        // rows as they were.
        QCOMPARE(f.boxes.texts(), QStringList({"您确认修改此项礼品记录吗？", "礼品修改失败！"}));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("礼品修改"));
        QCOMPARE(giftsStored(f), QStringList({"杯子|100", "雨伞|50"}));

        // The failure emptied the boxes: the row is picked again.
        list->clearSelection();
        select(list, 1);
        form(w)->编辑框需要积分->setText("80");
        f.boxes.clear();
        f.boxes.answer(MsgButton::Cancel);
        // The Cancel answers this question only: the table stays unchanged, and the second click
        // is accepted and stores 80, so three boxes pile up.
        form(w)->按钮确定添加礼品->click();
        QCOMPARE(giftsStored(f), QStringList({"杯子|100", "雨伞|50"}));
        form(w)->按钮确定添加礼品->click();
        QCOMPARE(f.boxes.texts(),
                 QStringList({"您确认修改此项礼品记录吗？", "您确认修改此项礼品记录吗？", "礼品修改成功！"}));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("礼品成功"));
        QCOMPARE(giftsStored(f), QStringList({"杯子|100", "雨伞|80"}));
        QCOMPARE(listed(list), QStringList({"杯子|100", "雨伞|80"}));
        // Still "修改", the name kept locked, the boxes empty.
        QCOMPARE(form(w)->按钮确定添加礼品->text(), QStringLiteral("修改"));
        QVERIFY(!form(w)->编辑框添加礼品->isEnabled());
        QCOMPARE(form(w)->编辑框需要积分->text(), QString());

        // Refresh leaves rename mode and unlocks the name box; the delete below then finds no
        // selection.
        form(w)->按钮刷新礼品->click();
        QCOMPARE(form(w)->按钮确定添加礼品->text(), QStringLiteral("添加"));
        QVERIFY(form(w)->编辑框添加礼品->isEnabled());

        f.boxes.clear();
        form(w)->按钮确定删除礼品->click();
        QCOMPARE(f.boxes.texts(), QStringList{"请选择需要删除的礼品记录！"});
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("礼品删除"));

        select(list, 0);
        f.boxes.clear();
        // A delete, unlike a change, returns the window to add mode with the name unlocked and
        // both boxes empty.
        form(w)->按钮确定删除礼品->click();
        QCOMPARE(f.boxes.texts(), QStringList({"您确定删除此项礼品记录吗？", "礼品信息删除成功！"}));
        QCOMPARE(f.boxes.lastTitle(), QStringLiteral("删除礼品"));
        QCOMPARE(giftsStored(f), QStringList({"雨伞|80"}));
        QCOMPARE(form(w)->按钮确定添加礼品->text(), QStringLiteral("添加"));
        QVERIFY(form(w)->编辑框添加礼品->isEnabled());
        QCOMPARE(form(w)->编辑框添加礼品->text(), QString());
        QCOMPARE(form(w)->编辑框需要积分->text(), QString());
    }

    // Triggering a menu twice keeps one window of each kind. Both windows are children of the
    // back-office window, so findChildren finds them.
    void menusOpenThemModeless() {
        BackOfficeFixture f;
        BackOfficeWindow* office = f.openBackOffice();
        form(office)->菜单添加商品->trigger();
        form(office)->菜单添加礼品->trigger();
        form(office)->菜单添加商品->trigger(); // raises the open one
        const auto goods = office->findChildren<GoodsWindow*>();
        const auto gifts = office->findChildren<GiftsWindow*>();
        QCOMPARE(goods.size(), 1);
        QCOMPARE(gifts.size(), 1);
        QVERIFY(goods.first()->isVisible() && !goods.first()->isModal());
        QVERIFY(gifts.first()->isVisible() && !gifts.first()->isModal());
        goods.first()->close();
        gifts.first()->close();
        // The windows go away on close through a deferred delete. qWait(0) and sending the posted
        // DeferredDelete events run it, so no GoodsWindow child is left.
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(office->findChildren<GoodsWindow*>().isEmpty());
        QVERIFY(f.boxes.texts().isEmpty());
    }
};

QTEST_MAIN(TestCatalogues)
#include "tst_catalogues.moc"
