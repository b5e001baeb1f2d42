#pragma once
// Page "数据库清空": emptying chosen tables.
#include "backoffice/settings/settingspage.h"

#include <QList>

class QCheckBox;

class ClearingSettingsPage : public SettingsPage {
public:
    explicit ClearingSettingsPage(Ui::SettingsWindow* form);

    void selectAllTables();
    void selectNoTables();
    void clearStatusLines();
    void clearSelectedTables();

private:
    QList<QCheckBox*> tableBoxes() const;
};
