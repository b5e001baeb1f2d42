/*
 * A widget page with its own generated form, reached through FormAccess. Its public calls tick all
 * or no table check boxes, clear the status lines and empty the tables whose boxes are ticked.
 */
#pragma once
// Page "数据库清空": emptying chosen tables.
#include "platform/formaccess.h"

#include <QList>
#include <QWidget>

class QCheckBox;

namespace Ui {
class ClearingSettingsPage;
}

class ClearingSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit ClearingSettingsPage(QWidget* parent = nullptr);
    ~ClearingSettingsPage() override;

    void selectAllTables();
    void selectNoTables();
    void clearStatusLines();
    void clearSelectedTables();

private:
    template <class> friend struct FormAccess;
    Ui::ClearingSettingsPage* const ui;

    QList<QCheckBox*> tableBoxes() const;
};
