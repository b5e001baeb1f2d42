#pragma once
// The super administrator's settings: function options and discounts,
// operator accounts, backup and restore, the clearing of tables and the SMS
// account. A modeless child of the back office; its pages are implemented
// one file each.
#include "platform/ui/catalogueeditor.h"

#include <QDialog>

#include <memory>

namespace Ui {
class SettingsWindow;
}

class QCheckBox;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    enum Page { FunctionPage = 0, OperatorPage = 1, BackupPage = 2, ClearingPage = 3, SmsPage = 4 };

    explicit SettingsWindow(QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // Function options and discounts.
    void loadDiscountList();
    void addDiscount();
    void deleteDiscount();
    void applyFunctionOptions();

    // SMS account and notice switches.
    void updateGatewayADigest();
    void applySmsSettings();

    // Operator accounts.
    void loadOperatorNames();
    void addOperator();
    void changeOperatorPassword();
    void deleteOperator();

    // Backup path, restore, exit options and the mail account.
    void chooseBackupPath();
    void saveExitAndMailOptions();
    void restoreDatabase();

    // Clearing of tables.
    void selectAllTables();
    void selectNoTables();
    void clearStatusLines();
    void clearSelectedTables();

    Ui::SettingsWindow* ui;

private:
    void setUpFunctionPage();
    void setUpSmsPage();
    void setUpOperatorPage();
    void setUpClearingPage();
    void setUpBackupPage();
    bool replaceDatabaseWith(const QString& file);
    void applyStartWithDesktop();
    QList<QCheckBox*> tableBoxes() const;

    std::unique_ptr<CatalogueEditor> m_discounts;
    std::unique_ptr<CatalogueEditor> m_operators;
};
