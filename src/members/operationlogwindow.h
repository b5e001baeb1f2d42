#pragma once
// The super administrator's view of the operation log: the whole log or a
// range of days, and the deletes of one row, a range or everything.
#include "platform/ui/fixeddialog.h"

#include <QVariantList>

class QMenu;

namespace Ui {
class OperationLogWindow;
}

class OperationLogWindow : public FixedDialog {
    Q_OBJECT
public:
    explicit OperationLogWindow(QWidget* parent = nullptr);
    ~OperationLogWindow() override;

    void loadOperationLog();
    // The selected row into the three labels above the list.
    void showOperationLogEntry();
    void queryOperationLog();
    void deleteOperationLogRange();
    void deleteOperationLogEntry();
    void clearOperationLog();
    // "刷新显示": the whole log and the labels back to their captions.
    void refreshOperationLog();
    // The menu "删除事件" that a right click on a selected row pops up.
    QMenu* entryMenu() const { return m_menu; }

    Ui::OperationLogWindow* ui;

private:
    // Lists the log rows that meet where (empty: all); the number listed,
    // or -1 when the query failed.
    int listRows(const QString& where, const QVariantList& params);
    // The rows of the two date boxes' days, both included.
    QString rangeCondition() const;
    QVariantList rangeParams() const;
    // A delete through the shared connection, then the whole log again.
    // false when it failed (after its message).
    bool runDelete(const QString& sql, const QVariantList& params, const QString& success);
    void showIdleLabels();

    QMenu* m_menu = nullptr;
};
