/*
 * Fills CatalogueWindow's hooks for a two-column list of gift name and points. Selecting a row
 * picks it by name with the name box locked, and copies its points into the points box. The shared
 * button then adds a new gift or changes the picked one. Both paths require both boxes to be
 * filled and parse the points as a decimal number before anything is written.
 */
#include "backoffice/catalogues/giftswindow.h"

#include "platform/numbertext.h"
#include "ui_giftswindow.h"

namespace {

CatalogueTexts giftTexts() {
    CatalogueTexts t;
    t.countPrefix = QStringLiteral("当前礼品记录： ");
    t.addTitle = QStringLiteral("礼品添加");
    t.changeTitle = QStringLiteral("礼品修改");
    t.changedTitle = QStringLiteral("礼品成功");
    t.deleteTitle = QStringLiteral("礼品删除");
    t.deletedTitle = QStringLiteral("删除礼品");
    t.noName = QStringLiteral("请输入礼品名称");
    t.duplicate = QStringLiteral("已有此项礼品信息！请勿重复添加");
    t.addFailed = QStringLiteral("礼品添加失败！");
    t.added = QStringLiteral("礼品添加成功！");
    t.changeFailed = QStringLiteral("礼品修改失败！");
    t.changed = QStringLiteral("礼品修改成功！");
    t.noSelection = QStringLiteral("请选择需要删除的礼品记录！");
    t.deleteQuestion = QStringLiteral("您确定删除此项礼品记录吗？");
    t.deleteFailed = QStringLiteral("礼品信息删除失败！");
    t.deleted = QStringLiteral("礼品信息删除成功！");
    return t;
}

} // namespace

GiftsWindow::GiftsWindow(QWidget* parent)
    : CatalogueWindow(parent, giftsCatalogue(), giftTexts()), ui(new Ui::GiftsWindow) {
    setUpForm(ui);
    ui->超级列表框礼品列表->setColumnWidth(0, 200);
    ui->超级列表框礼品列表->setColumnWidth(1, 156);
    connect(ui->超级列表框礼品列表, &QTreeWidget::itemSelectionChanged, this, &GiftsWindow::pickSelectedRow);
    setUpCatalogue({ui->超级列表框礼品列表, ui->编辑框添加礼品, ui->标签选中礼品名称, ui->按钮确定添加礼品,
                    ui->按钮确定删除礼品, ui->按钮刷新礼品, ui->状态条礼品数量});
}

GiftsWindow::~GiftsWindow() = default;

void GiftsWindow::pickSelectedRow() {
    RecordList* list = ui->超级列表框礼品列表;
    // A selection that was cleared, as when the list is reloaded, leaves the mode and boxes as
    // they were.
    if (!list->hasSelectedRecord())
        return;
    // The name is locked, so a change writes back the same name and only the points really change.
    pick(list->selectedText(0), true);
    ui->编辑框需要积分->setText(list->selectedText(1));
}

QStringList GiftsWindow::rowTexts(const QVariantList& values) const {
    // Points are read as a double and shown through numberText; a stored value that is not a
    // number reads as 0.
    return {values.value(0).toString(), numberText(values.value(1).toDouble())};
}

void GiftsWindow::emptyBoxes() {
    ui->编辑框添加礼品->clear();
    ui->编辑框需要积分->clear();
}

// Checks the name first and then the points, reporting only the first empty box, under the
// caller's title.
bool GiftsWindow::typedComplete(const QString& title) const {
    if (ui->编辑框添加礼品->text().isEmpty()) {
        tell(texts().noName, title);
        return false;
    }
    if (ui->编辑框需要积分->text().isEmpty()) {
        tell(QStringLiteral("请输入礼品积分"), title);
        return false;
    }
    return true;
}

void GiftsWindow::addRow() {
    if (!typedComplete(texts().addTitle))
        return;
    const QString name = ui->编辑框添加礼品->text();
    // A failed lookup counts as no duplicate, so the insert is still tried; a duplicate empties
    // both boxes.
    if (table().contains(name).value_or(false)) {
        tell(texts().duplicate, texts().addTitle);
        emptyBoxes();
        return;
    }
    // Points that are no number would stay text in the points column.
    const std::optional<double> points = readDecimalNumber(ui->编辑框需要积分->text());
    // Text the parser rejects and a failed insert both show addFailed, and both keep the typed
    // text for correction.
    if (!points || !table().add({name, *points})) {
        tell(texts().addFailed, texts().addTitle);
        return;
    }
    tell(texts().added, texts().addTitle);
    emptyBoxes();
    loadList();
}

void GiftsWindow::changePickedRow() {
    if (!typedComplete(texts().changeTitle))
        return;
    if (!ask(QStringLiteral("您确认修改此项礼品记录吗？"), texts().changeTitle))
        return;
    // Parsing comes after the confirmation, so a bad number is reported only after the user
    // pressed OK.
    const std::optional<double> points = readDecimalNumber(ui->编辑框需要积分->text());
    // Updates the rows whose name equals the picked one; no matched row also counts as failure.
    const bool changed =
        points && table().change(pickedName(), QVariantList{ui->编辑框添加礼品->text(), *points});
    if (!changed) {
        tell(texts().changeFailed, texts().changeTitle);
    } else {
        tell(texts().changed, texts().changedTitle);
        loadList();
    }
    // The mode stays Changing, so the next press edits the same picked gift again until another
    // pick or 刷新.
    emptyBoxes();
}
