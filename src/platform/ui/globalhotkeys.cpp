#include "platform/ui/globalhotkeys.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr uint32_t kNoSymbol = 0;

// X keysyms of the virtual-key codes the program registers.
uint32_t keysymForVirtualKey(int keyCode) {
    if (keyCode >= 112 && keyCode <= 135) // F1 .. F24
        return 0xffbe + uint32_t(keyCode - 112);
    if (keyCode == 9)
        return 0xff09; // Tab
    return kNoSymbol;
}

// Grabs keys on the root window of the program's own X connection and turns
// their presses into identifiers.
class XcbHotkeys final : public HotkeyRegistrar, public QAbstractNativeEventFilter {
public:
    explicit XcbHotkeys(QObject* parent) : HotkeyRegistrar(parent) {}
    ~XcbHotkeys() override {
        if (m_filtering && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    int registerHotkey(HotkeyModifier modifier, int keyCode) override {
        if (!connect())
            return 0;
        const xcb_keycode_t code = keycodeFor(keysymForVirtualKey(keyCode));
        if (code == 0)
            return 0;
        const uint16_t mods = modifier == HotkeyModifier::Ctrl ? XCB_MOD_MASK_CONTROL : 0;
        // Caps Lock and Num Lock must not change what a hotkey is: each of
        // their four states needs its own grab.
        const uint16_t variants[] = {0, XCB_MOD_MASK_LOCK, m_numLockMask,
                                     uint16_t(XCB_MOD_MASK_LOCK | m_numLockMask)};
        QList<uint16_t> grabbed;
        bool refused = false;
        for (uint16_t v : variants) {
            const uint16_t m = uint16_t(mods | v);
            if (grabbed.contains(m))
                continue;
            xcb_void_cookie_t cookie =
                xcb_grab_key_checked(m_conn, 0, m_root, m, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(m_conn, cookie)) {
                // BadAccess: another client holds this key.
                std::free(error);
                refused = true;
                break;
            }
            grabbed.append(m);
        }
        if (refused) {
            for (uint16_t m : grabbed)
                xcb_ungrab_key(m_conn, code, m_root, m);
            xcb_flush(m_conn);
            return 0;
        }
        xcb_flush(m_conn);
        if (!m_filtering) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            m_filtering = true;
        }
        // The server keeps one grab per key for this client: grabbing the key
        // again moves it to the new identifier.
        m_keys.removeIf([&](const Grab& g) { return g.code == code && g.mods == mods; });
        const int id = ++m_lastId;
        m_keys.append({code, mods, id});
        return id;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & ~0x80;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (type == XCB_KEY_RELEASE) {
            auto it = m_state.find(key->detail);
            if (it == m_state.end() || !it->down)
                return false;
            it->down = false;
            it->releasedAt = key->time;
            return true;
        }
        // The eight modifiers without the two locks; the mouse buttons' bits
        // above them do not count.
        const uint16_t mods = key->state & 0xff & ~uint16_t(XCB_MOD_MASK_LOCK | m_numLockMask);
        for (const Grab& g : m_keys) {
            if (g.code != key->detail || g.mods != mods)
                continue;
            // A held key repeats as release and press with one time stamp (or
            // as presses without release): it acts once until really released.
            KeyState& state = m_state[key->detail];
            const bool repeat = state.down || (state.releasedAt != 0 && state.releasedAt == key->time);
            state.down = true;
            if (!repeat) {
                // Delivered from the event loop: the action may run a modal
                // window, which must not nest inside the X event handling.
                QMetaObject::invokeMethod(
                    this, [this, id = g.id] { Q_EMIT pressed(id); }, Qt::QueuedConnection);
            }
            return true;
        }
        return false;
    }

private:
    struct Grab {
        xcb_keycode_t code;
        uint16_t mods;
        int id;
    };
    struct KeyState {
        bool down = false;
        xcb_timestamp_t releasedAt = 0;
    };

    bool connect() {
        if (m_conn)
            return true;
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return false;
        m_conn = x11->connection();
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        m_numLockMask = findNumLockMask();
        return true;
    }

    // All keycodes carrying the keysym, the ones with it unshifted first.
    QList<xcb_keycode_t> keycodesFor(uint32_t keysym) {
        QList<xcb_keycode_t> primary, other;
        if (keysym == kNoSymbol)
            return primary;
        const xcb_setup_t* setup = xcb_get_setup(m_conn);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
            xcb_get_keyboard_mapping_reply(
                m_conn, xcb_get_keyboard_mapping(m_conn, setup->min_keycode, uint8_t(count)), nullptr),
            &std::free);
        if (!reply)
            return primary;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        const int perCode = reply->keysyms_per_keycode;
        for (int i = 0; i < count; ++i)
            for (int j = 0; j < perCode; ++j)
                if (syms[i * perCode + j] == keysym) {
                    (j == 0 ? primary : other).append(xcb_keycode_t(setup->min_keycode + i));
                    break;
                }
        return primary + other;
    }

    xcb_keycode_t keycodeFor(uint32_t keysym) {
        const QList<xcb_keycode_t> codes = keycodesFor(keysym);
        return codes.isEmpty() ? 0 : codes.first();
    }

    uint16_t findNumLockMask() {
        const QList<xcb_keycode_t> numLock = keycodesFor(0xff7f);
        std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> reply(
            xcb_get_modifier_mapping_reply(m_conn, xcb_get_modifier_mapping(m_conn), nullptr), &std::free);
        if (reply) {
            const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
            const int perModifier = reply->keycodes_per_modifier;
            for (int mod = 0; mod < 8; ++mod)
                for (int k = 0; k < perModifier; ++k)
                    if (codes[mod * perModifier + k] != 0 && numLock.contains(codes[mod * perModifier + k]))
                        return uint16_t(1u << mod);
        }
        return XCB_MOD_MASK_2; // where Num Lock usually sits
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
    uint16_t m_numLockMask = XCB_MOD_MASK_2;
    bool m_filtering = false;
    int m_lastId = 0;
    QList<Grab> m_keys;
    QHash<xcb_keycode_t, KeyState> m_state;
};

// Where no X server answers: every key is refused.
class NoHotkeys final : public HotkeyRegistrar {
public:
    using HotkeyRegistrar::HotkeyRegistrar;
    int registerHotkey(HotkeyModifier, int) override { return 0; }
};

QPointer<HotkeyRegistrar> g_real;
HotkeyRegistrar* g_installed = nullptr;

HotkeyRegistrar& realRegistrar() {
    if (!g_real) {
        // Owned by the application, so the grabs' filter goes before it does.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            g_real = new XcbHotkeys(QCoreApplication::instance());
        else
            g_real = new NoHotkeys(QCoreApplication::instance());
    }
    return *g_real;
}

} // namespace

HotkeyRegistrar& hotkeyRegistrar() {
    return g_installed ? *g_installed : realRegistrar();
}

void setHotkeyRegistrar(HotkeyRegistrar* registrar) {
    g_installed = registrar;
}
