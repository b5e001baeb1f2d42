#pragma once
// A hotkey registrar for tests: records the registrations, hands out
// identifiers (deliberately not row numbers) and refuses the keys it is told
// to, as a key held by another program is refused.
#include "platform/ui/globalhotkeys.h"

#include <QList>
#include <QPair>

class FakeHotkeys final : public HotkeyRegistrar {
public:
    using Key = QPair<HotkeyModifier, int>;

    FakeHotkeys() { setHotkeyRegistrar(this); }
    ~FakeHotkeys() override { setHotkeyRegistrar(nullptr); }

    int registerHotkey(HotkeyModifier modifier, int keyCode) override {
        registered.append({modifier, keyCode});
        const int id = refused.contains(Key{modifier, keyCode}) ? 0 : 1000 + 7 * int(registered.size());
        ids.append(id);
        return id;
    }
    // The identifier handed out for the key, 0 when refused or never registered.
    int idOf(HotkeyModifier modifier, int keyCode) const {
        const qsizetype at = registered.indexOf(Key{modifier, keyCode});
        return at < 0 ? 0 : ids.at(at);
    }
    void press(HotkeyModifier modifier, int keyCode) { Q_EMIT pressed(idOf(modifier, keyCode)); }
    void press(int keyCode) { press(HotkeyModifier::None, keyCode); }

    QList<Key> refused;
    QList<Key> registered;
    QList<int> ids;
};
