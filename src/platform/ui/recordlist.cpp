/*
 * Builds the dialogs' record lists on QTreeWidget and their status bars. A list is laid out by
 * setColumns, filled by addRecord, and read back per column or from its single selection. Right
 * clicks go through requestRecordMenu, which consults the callbacks setRecordMenu stored before
 * the menu pops up. The status bar creates its labels on demand as parts are set.
 */
#include "platform/ui/recordlist.h"

#include "platform/numbertext.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>

RecordList::RecordList(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Without this the last column would stretch and override the width setColumns gives it.
    header()->setStretchLastSection(false);
    connect(this, &QWidget::customContextMenuRequested, this, &RecordList::requestRecordMenu);
}

void RecordList::setColumns(const QList<Column>& columns) {
    setColumnCount(int(columns.size()));
    QStringList titles;
    for (const Column& c : columns)
        titles << c.title;
    setHeaderLabels(titles);
    for (int i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        // A hidden column still holds its text, so selectedText and columnSum can read it.
        setColumnHidden(i, c.width == 0);
        if (c.width == 0)
            continue;
        // The cell's own margins come on top of the text.
        const int needed = c.sample.isEmpty() ? 0 : fontMetrics().horizontalAdvance(c.sample) + 14;
        // A width of 80 with a sample 100 pixels wide gives 114; an empty sample keeps the given
        // width.
        setColumnWidth(i, qMax(c.width, needed));
    }
}

QString RecordList::widestDay() {
    return QStringLiteral("2010年12月25日");
}

void RecordList::setTitles(const QStringList& titles) {
    QTreeWidgetItem* head = headerItem();
    // Titles beyond the column count are ignored, and columns past the given titles keep their
    // headings.
    for (int i = 0; i < titles.size() && i < columnCount(); ++i)
        head->setText(i, titles[i]);
}

void RecordList::setTextColour(const QColor& colour) {
    QPalette p = palette();
    // Set in all three groups so the colour also holds while the window is inactive or the list
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Text, colour);
    setPalette(p);
}

void RecordList::addRecord(const QStringList& cells) {
    auto* item = new QTreeWidgetItem(this);
    for (int i = 0; i < cells.size(); ++i)
        item->setText(i, cells[i]);
}

double RecordList::columnSum(int column) const {
    double sum = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        sum += parseNumber(topLevelItem(i)->text(column));
    return sum;
}

bool RecordList::hasSelectedRecord() const {
    return !selectedItems().isEmpty();
}

QString RecordList::selectedText(int column) const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    // SingleSelection mode leaves at most one selected row, so the first is the selected one.
    return selected.isEmpty() ? QString() : selected.first()->text(column);
}

void RecordList::setRecordMenu(QMenu* menu, std::function<bool()> offered,
                               std::function<void()> noSelection) {
    m_menu = menu;
    m_offered = std::move(offered);
    m_noSelection = std::move(noSelection);
}

void RecordList::setRecordMenu(QMenu* menu, std::function<bool()> offered, const QString& refusal,
                               const QString& refusalTitle, MsgIcon icon) {
    setRecordMenu(menu, std::move(offered),
                  [refusal, refusalTitle, icon] { showMessage(refusal, refusalTitle, icon); });
}

void RecordList::requestRecordMenu(const QPoint& at) {
    // An unset menu disables the right click; an unset offered callback counts as always offered.
    if (!m_menu || (m_offered && !m_offered()))
        return;
    if (!hasSelectedRecord()) {
        if (m_noSelection)
            m_noSelection();
        return;
    }
    // Qt gives the context-menu position in viewport coordinates for a scroll area, hence the
    // viewport's mapping.
    m_menu->popup(viewport()->mapToGlobal(at));
}

RecordStatusBar::RecordStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

QLabel* RecordStatusBar::label(int index) {
    // Creates every missing label up to index, so setting part 2 first also makes parts 0 and 1;
    // each is 200 pixels wide at least and stretches equally.
    while (m_parts.size() <= index) {
        auto* part = new QLabel(this);
        part->setObjectName(objectName() + QStringLiteral("栏") + QString::number(m_parts.size()));
        part->setTextFormat(Qt::PlainText);
        part->setMinimumWidth(200);
        addWidget(part, 1);
        m_parts << part;
    }
    return m_parts[index];
}

void RecordStatusBar::setPart(int index, const QString& text) {
    // A negative index is ignored rather than creating labels.
    if (index >= 0)
        label(index)->setText(text);
}

QString RecordStatusBar::part(int index) const {
    // Reading an index never set gives an empty text and creates no label.
    return index >= 0 && index < m_parts.size() ? m_parts[index]->text() : QString();
}

QString groupedTotal(double value, int decimals) {
    // A fixed English (US) locale, so grouping is comma and point whatever the system locale.
    QLocale grouped(QLocale::English, QLocale::UnitedStates);
    return grouped.toString(roundHalfUp(value, decimals), 'f', decimals);
}
