#pragma once
// The super administrator's view of the operation log: the whole log or a
// range of days, and the deletes of one row, a range or everything.
#include "platform/formaccess.h"
#include "platform/rowkeys.h"
#include "platform/ui/fixeddialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class OperationLogModel;
class OperationLogStore;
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
    OperationLogModel* model() const { return m_model; }

private:
    template <class> friend struct FormAccess;
    Ui::OperationLogWindow* ui;

    // Lists the rows of keys (none when the read failed); the number
    // listed, or -1 when the read failed.
    int listRows(std::optional<RowKeys> keys);
    // The selected row; -1 when none is.
    int selectedRow() const;
    // The right click: the menu over a selected row, nothing without one.
    void requestEntryMenu(const QPoint& at);
    // A delete through the shared connection, then the whole log again.
    // false when it failed (after its message).
    bool runDelete(const std::function<bool(OperationLogStore&)>& remove, const QString& success);
    void showIdleLabels();

    QMenu* m_menu = nullptr;
    OperationLogModel* m_model = nullptr;
};
