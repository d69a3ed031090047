#pragma once

#include <cstdint>

struct wl_interface;
struct wl_proxy;
struct wl_seat;

// wlroots' virtual-keyboard protocol (zwp_virtual_keyboard_manager_v1, version 1). No Debian package
// ships its definition, so its few requests are written here from the protocol's documentation; the
// tables follow the wire format wayland-scanner would produce.
namespace gorvina::VirtualKeyboardProtocol {

extern const wl_interface managerInterface;
extern const wl_interface keyboardInterface;

// zwp_virtual_keyboard_manager_v1.create_virtual_keyboard(seat, new_id).
wl_proxy *createKeyboard(wl_proxy *manager, wl_seat *seat);
// zwp_virtual_keyboard_v1.keymap(format, fd, size): an XKB keymap string of `size` bytes in `fd`.
void keymap(wl_proxy *keyboard, std::uint32_t format, int fd, std::uint32_t size);
// zwp_virtual_keyboard_v1.key(time, key, state): an evdev key code, pressed (1) or released (0).
void key(wl_proxy *keyboard, std::uint32_t timeMs, std::uint32_t key, std::uint32_t state);
// zwp_virtual_keyboard_v1.modifiers(depressed, latched, locked, group), masks of the keymap's
// modifier indices.
void modifiers(wl_proxy *keyboard, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
               std::uint32_t group);
// zwp_virtual_keyboard_v1.destroy, which also frees the proxy.
void destroyKeyboard(wl_proxy *keyboard);
// The manager has no destructor request; only the proxy goes.
void destroyManager(wl_proxy *manager);

} // namespace gorvina::VirtualKeyboardProtocol
