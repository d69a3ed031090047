#pragma once

#include "WaylandKeySender.h"

#include <memory>

struct wl_proxy;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace gorvina {

class WaylandConnection;

// One virtual keyboard on wlroots' seat (zwp_virtual_keyboard_manager_v1), made once and kept for
// the whole process: a keyboard that has just appeared loses its first keys, so a keyboard made per
// paste would lose the paste. Its keymap is a plain US layout from xkbcommon, handed over in a
// sealed memory file only the compositor receives. The compositor leaves modifier state to the
// client, so each modifier press and release is followed by the modifiers it leaves held.
class VirtualKeyboard final : public WaylandKeySender
{
public:
    // Null when the compositor offers no virtual keyboard or the keymap cannot be made.
    static std::unique_ptr<VirtualKeyboard> create(WaylandConnection &connection);
    ~VirtualKeyboard() override;

    bool sendChord(const std::vector<std::uint32_t> &keys) override;

private:
    VirtualKeyboard(WaylandConnection &connection, wl_proxy *manager, wl_proxy *keyboard);
    bool loadKeymap();
    void sendKey(std::uint32_t key, bool pressed);

    WaylandConnection &m_connection;
    wl_proxy *m_manager = nullptr;
    wl_proxy *m_keyboard = nullptr;
    xkb_context *m_context = nullptr;
    xkb_keymap *m_keymap = nullptr;
    xkb_state *m_state = nullptr;
};

} // namespace gorvina
