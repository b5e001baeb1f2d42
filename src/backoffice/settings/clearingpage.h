#pragma once
// Page "数据库清空": emptying chosen tables.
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

    Ui::ClearingSettingsPage* const ui;

    void selectAllTables();
    void selectNoTables();
    void clearStatusLines();
    void clearSelectedTables();

private:
    QList<QCheckBox*> tableBoxes() const;
};
