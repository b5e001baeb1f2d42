#pragma once
// One page of the settings window. The page's controls stay in the window's
// form (tests and the layout find them there by name); the page holds what
// acts on them and lives as long as the window's form.
#include <QObject>

namespace Ui {
class SettingsWindow;
}

class SettingsPage : public QObject {
public:
    explicit SettingsPage(Ui::SettingsWindow* form) : ui(form) {}

protected:
    Ui::SettingsWindow* const ui;
};
