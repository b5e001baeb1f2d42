#pragma once
// The backups of the database as a test runs them: the window's and F7's
// with the sidebar as their parent, the exit's through the caller, and the
// popups they show; file bytes read and written whole. A test that
// includes it names the two forms' ui headers itself too: forms are made
// for the includes of a test's own file.
#include "backoffice/backup/databasebackupwindow.h"
#include "backoffice/mail/uploadstatuswindow.h"
#include "backoffice/openers.h"
#include "form.h"
#include "messagerecorder.h"
#include "ui_databasebackupwindow.h"
#include "ui_uploadstatuswindow.h"

#include <QApplication>
#include <QFile>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Which of the backups runs a case: the window's, F7's or the exit's.
enum class Route { Window, Quick, Exit };

struct Popup {
    QString text;
    QPoint at;
    int pause;
    bool overridden = false; // a cursor of the work still over the windows
};

// Runs the backup of the route with the stored BackupPath (the exit's by
// calling exit); gives the popups that showed (their text and place) while
// the clock paused.
inline QList<Popup> runBackup(FakeClock& clock, QWidget* sidebar, Route route,
                              const std::function<void()>& exit = {}) {
    QList<Popup> popups;
    clock.onPause = [&](int ms) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* status = qobject_cast<UploadStatusWindow*>(w); status && status->isVisible())
                popups.append({form(status)->透明标签上传状态->text(), status->pos(), ms,
                               QApplication::overrideCursor() != nullptr});
    };
    if (route == Route::Quick) {
        quickBackup(sidebar);
    } else if (route == Route::Window) {
        DatabaseBackupWindow window(sidebar);
        form(window)->按钮备份数据->click();
    } else if (exit) {
        exit();
    }
    clock.onPause = nullptr;
    return popups;
}
