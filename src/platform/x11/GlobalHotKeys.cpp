#include "GlobalHotKeys.h"

#include "KeyInput.h"
#include "X11Connection.h"
#include "X11Logging.h"
#include "XcbReply.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <memory>
#include <vector>

namespace gorvina {

namespace {

// Lock (Caps Lock), Mod2 (Num Lock) and Mod5 (often Scroll Lock or ISO level 3) must not change
// whether a shortcut fires, so each grab is made for every mix of them.
constexpr std::uint16_t kIgnoredMasks[] = {std::uint16_t(XCB_MOD_MASK_LOCK), std::uint16_t(XCB_MOD_MASK_2),
                                           std::uint16_t(XCB_MOD_MASK_5)};
constexpr std::uint16_t kIgnoredAll = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2 | XCB_MOD_MASK_5;

// Keyboard-extension event kinds (the byte after the event code) that announce a new key map.
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;

std::uint8_t xkbFirstEvent(xcb_connection_t *c)
{
    constexpr char name[] = "XKEYBOARD";
    const auto reply =
        adopt(xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr));
    return reply && reply->present ? reply->first_event : 0;
}

bool isKeyboardMapChange(const xcb_generic_event_t &event, std::uint8_t xkbFirstEvent)
{
    const std::uint8_t type = event.response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        const auto &mapping = reinterpret_cast<const xcb_mapping_notify_event_t &>(event);
        return mapping.request == XCB_MAPPING_KEYBOARD || mapping.request == XCB_MAPPING_MODIFIER;
    }
    // Every keyboard-extension event carries its kind in the second byte.
    return xkbFirstEvent && type == xkbFirstEvent &&
           (event.pad0 == kXkbNewKeyboardNotify || event.pad0 == kXkbMapNotify);
}

std::array<std::uint16_t, 8> maskVariants(std::uint16_t mask)
{
    std::array<std::uint16_t, 8> variants{};
    for (unsigned i = 0; i < variants.size(); ++i) {
        std::uint16_t v = mask;
        for (unsigned bit = 0; bit < 3; ++bit) {
            if (i & (1u << bit))
                v |= kIgnoredMasks[bit];
        }
        variants[i] = v;
    }
    return variants;
}

std::uint8_t keycodeForKeysym(xcb_connection_t *c, std::uint32_t keysym)
{
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(xcb_key_symbols_alloc(c),
                                                                                &xcb_key_symbols_free);
    if (!symbols)
        return 0;
    const auto codes = adopt(xcb_key_symbols_get_keycode(symbols.get(), keysym));
    return codes ? codes.get()[0] : 0;
}

} // namespace

std::uint16_t x11ModifierMask(std::uint32_t modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers & 256)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & 512)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & 2048)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & 4096)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

GlobalHotKeys::~GlobalHotKeys()
{
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Grab &g : std::as_const(m_grabs))
        ungrab(g);
}

bool GlobalHotKeys::install()
{
    if (m_installed)
        return true;
    xcb_connection_t *c = X11Connection::shared();
    if (!c)
        return false;
    m_xkbFirstEvent = xkbFirstEvent(c);
    QCoreApplication::instance()->installNativeEventFilter(this);
    m_installed = true;
    return true;
}

HotKeyService::Handle GlobalHotKeys::registerHotKey(int id, std::uint32_t virtualKeyCode,
                                                    std::uint32_t modifiers)
{
    if (!m_installed)
        return 0;
    Grab g;
    g.id = id;
    g.virtualKeyCode = virtualKeyCode;
    g.modifiers = modifiers;
    // X11 lets a client grab the same combination twice; like an exclusive registration, a
    // combination this program already holds is refused.
    for (const Grab &held : std::as_const(m_grabs)) {
        if (held.virtualKeyCode == virtualKeyCode && held.modifiers == modifiers)
            return 0;
    }
    if (!grab(g))
        return 0;
    const Handle handle = m_nextHandle++;
    m_grabs.insert(handle, g);
    return handle;
}

void GlobalHotKeys::unregisterHotKey(Handle handle)
{
    const auto it = m_grabs.constFind(handle);
    if (it == m_grabs.cend())
        return;
    ungrab(*it);
    m_grabs.erase(it);
}

bool GlobalHotKeys::keyIsAvailable(std::uint32_t virtualKeyCode) const
{
    xcb_connection_t *c = X11Connection::shared();
    const std::uint32_t keysym = keysymForVirtualKey(virtualKeyCode);
    return c && keysym && keycodeForKeysym(c, keysym);
}

bool GlobalHotKeys::grab(Grab &g)
{
    xcb_connection_t *c = X11Connection::shared();
    const std::uint32_t keysym = keysymForVirtualKey(g.virtualKeyCode);
    if (!c || !keysym)
        return false;
    g.keycode = keycodeForKeysym(c, keysym);
    g.mask = x11ModifierMask(g.modifiers);
    if (!g.keycode)
        return false;
    const xcb_window_t root = X11Connection::rootWindow(c);
    const auto variants = maskVariants(g.mask);
    std::array<xcb_void_cookie_t, 8> cookies{};
    for (size_t i = 0; i < variants.size(); ++i) {
        cookies[i] = xcb_grab_key_checked(c, 1, root, variants[i], g.keycode, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC);
    }
    bool refused = false;
    for (auto cookie : cookies) {
        if (adopt(xcb_request_check(c, cookie)))
            refused = true;
    }
    if (refused) {
        // Some variants may have succeeded; a half-held shortcut would fire only with Num Lock in
        // some state, so give back every variant.
        ungrab(g);
        qCInfo(lcHotKeys) << "shortcut already taken by another program: keycode" << g.keycode << "mask"
                          << g.mask;
        return false;
    }
    return true;
}

void GlobalHotKeys::ungrab(const Grab &g)
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c || !g.keycode)
        return;
    const xcb_window_t root = X11Connection::rootWindow(c);
    for (std::uint16_t variant : maskVariants(g.mask))
        xcb_ungrab_key(c, g.keycode, root, variant);
    xcb_flush(c);
}

void GlobalHotKeys::regrabAfterMappingChange()
{
    xcb_connection_t *c = X11Connection::shared();
    std::vector<Handle> lost;
    for (auto it = m_grabs.begin(); it != m_grabs.end();) {
        const std::uint32_t keysym = keysymForVirtualKey(it->virtualKeyCode);
        const std::uint8_t keycode = c && keysym ? keycodeForKeysym(c, keysym) : 0;
        // A grab that stays on its key is kept: giving it back even briefly would let another
        // program take the combination.
        if (keycode && keycode == it->keycode) {
            ++it;
            continue;
        }
        ungrab(*it);
        it->held = false;
        if (grab(*it)) {
            ++it;
            continue;
        }
        qCWarning(lcHotKeys) << "shortcut unavailable after a keyboard map change, id" << it->id;
        lost.push_back(it.key());
        it = m_grabs.erase(it);
    }
    if (onKeyboardMapChanged)
        onKeyboardMapChanged(lost);
}

bool GlobalHotKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    if (isKeyboardMapChange(*event, m_xkbFirstEvent)) {
        regrabAfterMappingChange();
        return false;
    }
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = reinterpret_cast<xcb_key_press_event_t *>(event);
    if (type == XCB_KEY_RELEASE) {
        // Several shortcuts may share the key with different modifiers, and the modifiers may
        // already be up when the key is; the release ends the press of each of them.
        bool ours = false;
        for (Grab &g : m_grabs) {
            if (g.keycode == key->detail) {
                g.held = false;
                ours = true;
            }
        }
        return ours && key->event == X11Connection::rootWindow(X11Connection::shared());
    }
    const std::uint16_t state = key->state & ~kIgnoredAll & 0xff;
    for (auto it = m_grabs.begin(); it != m_grabs.end(); ++it) {
        if (it->keycode != key->detail)
            continue;
        if (state != it->mask)
            continue;
        // Held keys repeat as presses without releases (Qt turns on detectable auto-repeat);
        // a shortcut fires once per press.
        if (!it->held) {
            it->held = true;
            if (onPressed)
                onPressed(it->id);
        }
        return true;
    }
    return false;
}

} // namespace gorvina
