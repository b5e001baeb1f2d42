/*
 * CatalogueWindow holds a mode and the picked name. pick switches to Changing and backToAdding
 * returns to Adding, and the shared button's caption follows the mode. Subclasses supply rowTexts,
 * emptyBoxes, addRow and changePickedRow, while the base wires the buttons and reloads the list
 * and its count. setUpCatalogue must run once the subclass form exists, since it stores the
 * controls every other method uses.
 */
#include "backoffice/catalogues/cataloguewindow.h"

#include "platform/seams.h"
#include "platform/ui/recordlist.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CatalogueWindow::CatalogueWindow(QWidget* parent, CatalogueTable table, CatalogueTexts texts)
    : FixedDialog(parent), m_table(std::move(table)), m_texts(std::move(texts)) {}

void CatalogueWindow::setUpCatalogue(const CatalogueControls& controls) {
    m_controls = controls;
    turnOffAutoDefault(this);
    // The label is hidden but kept in step by setPickedName; plain text keeps a name from being
    // read as rich text.
    m_controls.pickedName->hide();
    m_controls.pickedName->setTextFormat(Qt::PlainText);
    connect(m_controls.addOrChange, &QPushButton::clicked, this, &CatalogueWindow::addOrChange);
    connect(m_controls.remove, &QPushButton::clicked, this, &CatalogueWindow::deletePicked);
    connect(m_controls.refresh, &QPushButton::clicked, this, &CatalogueWindow::refresh);
    // Adding mode comes first, so the button reads 添加 and the name box is enabled before the rows
    // appear.
    backToAdding();
    loadList();
}

void CatalogueWindow::loadList() {
    RecordList* list = m_controls.list;
    list->clear();
    int count = 0;
    m_table.forEachRow([&](const QVariantList& values) {
        list->addRecord(rowTexts(values));
        ++count;
    });
    // With 3 gift rows this shows "当前礼品记录： 3条"; the count is the rows that actually arrived, 0
    // when none did.
    m_controls.statusBar->setPart(0, m_texts.countPrefix + QString::number(count) + QStringLiteral("条"));
}

void CatalogueWindow::addOrChange() {
    if (m_mode == Adding)
        addRow();
    else
        changePickedRow();
}

void CatalogueWindow::deletePicked() {
    if (!m_controls.list->hasSelectedRecord()) {
        tell(m_texts.noSelection, m_texts.deleteTitle);
        return;
    }
    if (!ask(m_texts.deleteQuestion, m_texts.deleteTitle))
        return;
    // Deletes by the last picked name, matched against the key column.
    if (m_table.remove(pickedName())) {
        tell(m_texts.deleted, m_texts.deletedTitle);
        loadList();
        // The picked row is gone: nothing is left to change.
        backToAdding();
    } else {
        tell(m_texts.deleteFailed, m_texts.deletedTitle);
    }
    // The boxes empty after success and failure alike; after a failure the mode stays Changing.
    emptyBoxes();
}

void CatalogueWindow::refresh() {
    emptyBoxes();
    backToAdding();
    loadList();
}

void CatalogueWindow::pick(const QString& name, bool lockName) {
    setPickedName(name);
    m_controls.nameBox->setText(name);
    m_mode = Changing;
    m_controls.addOrChange->setText(QStringLiteral("修改"));
    // Only greys the box here; backToAdding enables it again.
    if (lockName)
        setGreyed(m_controls.nameBox, true);
}

void CatalogueWindow::setPickedName(const QString& name) {
    m_pickedName = name;
    m_controls.pickedName->setText(name);
}

void CatalogueWindow::backToAdding() {
    m_mode = Adding;
    setPickedName(QString());
    m_controls.addOrChange->setText(QStringLiteral("添加"));
    setGreyed(m_controls.nameBox, false);
}

void CatalogueWindow::tell(const QString& text, const QString& title) {
    showMessage(text, title);
}

bool CatalogueWindow::ask(const QString& text, const QString& title) {
    return showMessage(text, title, MsgIcon::Information, MsgButton::Ok | MsgButton::Cancel) == MsgButton::Ok;
}
