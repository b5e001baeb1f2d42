#pragma once
// The record lists of the dialogs: one row per stored record, with hidden
// columns that carry the record's ID, a status bar of counts and totals
// beside them, and the right click that offers the menu of a selected row.
#include "platform/seams.h"

#include <QStatusBar>
#include <QTreeWidget>

#include <functional>

class QLabel;
class QMenu;

class RecordList : public QTreeWidget {
    Q_OBJECT
public:
    struct Column {
        Column(QString title, int width, QString sample = {})
            : title(std::move(title)), width(width), sample(std::move(sample)) {}
        QString title;
        int width = 0;  // 0: the column holds data but is not shown
        QString sample; // widened, if need be, so that this text is not cut off
    };

    // The widest day text ("2010年12月25日"), for the time columns.
    static QString widestDay();

    explicit RecordList(QWidget* parent = nullptr);

    void setColumns(const QList<Column>& columns);
    // Retitles the first columns, keeping their widths.
    void setTitles(const QStringList& titles);
    void setTextColour(const QColor& colour);
    void addRecord(const QStringList& cells);
    // The numbers of one column added up (text that is no number counts 0).
    double columnSum(int column) const;

    bool hasSelectedRecord() const;
    // A column of the selected row; empty when none is selected.
    QString selectedText(int column) const;

    // What a right click does: nothing while offered() is false, noSelection()
    // when no row is selected, otherwise the menu pops up.
    void setRecordMenu(QMenu* menu, std::function<bool()> offered, std::function<void()> noSelection);
    // The same, refusing with a message box while no row is selected.
    void setRecordMenu(QMenu* menu, std::function<bool()> offered, const QString& refusal,
                       const QString& refusalTitle, MsgIcon icon = MsgIcon::Information);
    // The right-click handler, also for tests; at is in viewport coordinates.
    void requestRecordMenu(const QPoint& at);

private:
    QMenu* m_menu = nullptr;
    std::function<bool()> m_offered;
    std::function<void()> m_noSelection;
};

// A status bar of fixed parts, each a plain-text label.
class RecordStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit RecordStatusBar(QWidget* parent = nullptr);
    void setPart(int index, const QString& text);
    QString part(int index) const;

private:
    QLabel* label(int index);
    QList<QLabel*> m_parts;
};

// A total as the status bars show it: rounded half up to the decimals, with
// thousands grouping ("1,234.50").
QString groupedTotal(double value, int decimals);
