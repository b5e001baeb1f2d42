/*
 * A catalogue window for goods names, built on CatalogueWindow with the goods catalogue and its
 * prompt texts, where one name box serves both adding and renaming. setUpCatalogue hands the base
 * class the list, box, label, buttons and status bar. This class supplies how a row's values
 * become list texts and how add and change check the typed name. Selecting a row sets the picked
 * name that delete acts on; activating a row picks it for renaming, or returns to adding when
 * nothing is selected.
 */
#include "backoffice/catalogues/goodswindow.h"

#include "ui_goodswindow.h"

namespace {

// Every prompt and title the base class shows for this catalogue; the rename question in
// changePickedRow is built there instead.
CatalogueTexts goodsTexts() {
    CatalogueTexts t;
    t.countPrefix = QStringLiteral("当前商品记录： ");
    t.addTitle = QStringLiteral("商品添加");
    t.changeTitle = QStringLiteral("商品修改");
    t.changedTitle = QStringLiteral("商品成功");
    t.deleteTitle = QStringLiteral("商品删除");
    t.deletedTitle = QStringLiteral("删除商品");
    t.noName = QStringLiteral("请输入商品名称！");
    t.duplicate = QStringLiteral("已有此项商品信息！请勿重复添加");
    t.addFailed = QStringLiteral("商品添加失败！");
    t.added = QStringLiteral("商品添加成功！");
    t.changeFailed = QStringLiteral("商品修改失败！");
    t.changed = QStringLiteral("商品修改成功！");
    t.noSelection = QStringLiteral("请选中需要删除的商品信息");
    t.deleteQuestion = QStringLiteral("您确定删除此项商品信息吗？");
    t.deleteFailed = QStringLiteral("商品信息删除失败！");
    t.deleted = QStringLiteral("商品信息删除成功！");
    return t;
}

} // namespace

GoodsWindow::GoodsWindow(QWidget* parent)
    : CatalogueWindow(parent, goodsCatalogue(), goodsTexts()), ui(new Ui::GoodsWindow) {
    setUpForm(ui);
    ui->超级列表框商品列表->setColumnWidth(0, 356);
    // The row that a delete acts on is the one selected.
    connect(ui->超级列表框商品列表, &QTreeWidget::itemSelectionChanged, this, [this] {
        // A selection change that leaves no record selected keeps the picked name it had.
        if (ui->超级列表框商品列表->hasSelectedRecord())
            setPickedName(ui->超级列表框商品列表->selectedText(0));
    });
    connect(ui->超级列表框商品列表, &QTreeWidget::itemActivated, this, &GoodsWindow::pickActivatedRow);
    setUpCatalogue({ui->超级列表框商品列表, ui->编辑框添加商品, ui->标签选中商品名称, ui->按钮确定添加商品,
                    ui->按钮确定删除, ui->按钮刷新商品, ui->状态条商品数量});
}

GoodsWindow::~GoodsWindow() = default;

void GoodsWindow::pickActivatedRow() {
    if (ui->超级列表框商品列表->hasSelectedRecord()) {
        pick(ui->超级列表框商品列表->selectedText(0), false);
    } else {
        // With nothing selected, the box is emptied and the window goes back to adding.
        emptyBoxes();
        backToAdding();
    }
}

QStringList GoodsWindow::rowTexts(const QVariantList& values) const {
    // One column, the first value as text; a row without values gives an empty string.
    return {values.value(0).toString()};
}

void GoodsWindow::emptyBoxes() {
    ui->编辑框添加商品->clear();
}

void GoodsWindow::addRow() {
    const QString name = ui->编辑框添加商品->text();
    if (name.isEmpty()) {
        tell(texts().noName, texts().addTitle);
        return;
    }
    // A lookup that yields no answer counts as no duplicate, so the add goes ahead and only a
    // failing table().add stops it.
    if (table().contains(name).value_or(false)) {
        tell(texts().duplicate, texts().addTitle);
        emptyBoxes();
        return;
    }
    // On failure the typed name stays in the box so it can be tried again.
    if (!table().add({name})) {
        tell(texts().addFailed, texts().addTitle);
        return;
    }
    tell(texts().added, texts().addTitle);
    emptyBoxes();
    loadList();
}

void GoodsWindow::changePickedRow() {
    const QString name = ui->编辑框添加商品->text();
    if (name.isEmpty()) {
        tell(texts().noName, texts().changeTitle);
        return;
    }
    // The new name must be free, the old one too: a rename to itself changes nothing.
    if (table().contains(name).value_or(false)) {
        tell(texts().duplicate, texts().changeTitle);
        emptyBoxes();
        return;
    }
    if (!ask(QStringLiteral("确定修改商品名称为：") + name + QStringLiteral("吗？"), texts().changeTitle))
        return;
    // The row is found by its old picked name; after success the picked name follows the new one,
    // so a later change or delete acts on the renamed row.
    if (!table().change(pickedName(), QVariantList{name})) {
        tell(texts().changeFailed, texts().changeTitle);
        emptyBoxes();
        return;
    }
    // Success is titled changedTitle, not changeTitle like the other boxes here.
    tell(texts().changed, texts().changedTitle);
    setPickedName(name);
    emptyBoxes();
    loadList();
}
