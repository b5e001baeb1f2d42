#pragma once
// The settings window over a back-office run, with the desktop's autostart
// folder redirected to a temporary one.
#include "backoffice/settings/backuppage.h"
#include "backoffice/settings/clearingpage.h"
#include "backoffice/settings/functionpage.h"
#include "backoffice/settings/operatorpage.h"
#include "backoffice/settings/settingswindow.h"
#include "backoffice/settings/smspage.h"
#include "backofficefixture.h"
#include "form.h"
#include "platform/autostart.h"
#include "services/settingsstore.h"

#include <QAbstractButton>
#include <QFile>
#include <QTest>

class SettingsFixture : public BackOfficeFixture {
public:
    SettingsFixture() {
        ok = ok && xdg.isValid();
        qputenv("XDG_CONFIG_HOME", xdg.path().toUtf8());
    }
    ~SettingsFixture() { window.reset(); }

    SettingsWindow* open() {
        window = std::make_unique<SettingsWindow>();
        boxes.clear();
        return window.get();
    }
    Ui::SettingsWindow* ui() const { return form(window); }
    // The forms of the pages, in the order of their tabs.
    Ui::FunctionSettingsPage* functions() const { return form(page<FunctionSettingsPage>()); }
    Ui::OperatorSettingsPage* operators() const { return form(page<OperatorSettingsPage>()); }
    Ui::BackupSettingsPage* backup() const { return form(page<BackupSettingsPage>()); }
    Ui::ClearingSettingsPage* clearing() const { return form(page<ClearingSettingsPage>()); }
    Ui::SmsSettingsPage* sms() const { return form(page<SmsSettingsPage>()); }

    // A click as the user's (a tick box's click area is only its indicator and text).
    static void click(QAbstractButton* button) { button->click(); }

    bool programFileExists(const QString& relative) const { return QFile::exists(dir.file(relative)); }
    QStringList tableColumn(const QString& sql) const {
        QStringList values;
        db()->forEach(sql, {}, [&](const SqlConnection::Row& r) { values << r.text(0); });
        return values;
    }
    int rowCount(const QString& table) const {
        return db()->scalar(QStringLiteral("select count(*) from ") + table).toInt();
    }

    static inline const QString productName = QStringLiteral("鹭汀会员管理软件");

    QTemporaryDir xdg;
    std::unique_ptr<SettingsWindow> window;

private:
    template <class Page> Page* page() const { return window->findChild<Page*>(); }
};
