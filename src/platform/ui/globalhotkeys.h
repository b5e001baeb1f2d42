#pragma once
// System-wide hotkeys: a key with a modifier, answered whichever program has
// the focus. On X11 the key is grabbed on the root window; elsewhere nothing
// registers. Tests install a registrar of their own.
#include <QObject>

enum class HotkeyModifier { None, Ctrl };

class HotkeyRegistrar : public QObject {
    Q_OBJECT
public:
    explicit HotkeyRegistrar(QObject* parent = nullptr) : QObject(parent) {}
    // keyCode is a virtual-key code (F1 = 112 ... F11 = 122, Tab = 9). Gives
    // the new registration's identifier (> 0), or 0 when the key is refused.
    // A registration lasts until the program ends.
    virtual int registerHotkey(HotkeyModifier modifier, int keyCode) = 0;

Q_SIGNALS:
    // A registered key was pressed (a held key counts once).
    void pressed(int identifier);
};

HotkeyRegistrar& hotkeyRegistrar();
void setHotkeyRegistrar(HotkeyRegistrar* registrar); // nullptr restores the real one
