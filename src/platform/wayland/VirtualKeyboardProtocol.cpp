/*
 * Turns plain function calls into virtual-keyboard requests. Each call passes libwayland a request
 * number, which selects an entry in the tables below; that entry's signature tells how to read the
 * variable arguments.
 */
#include "VirtualKeyboardProtocol.h"

#include <wayland-client.h>

namespace gorvina::VirtualKeyboardProtocol {

namespace {

// Each value is the index of its request in the matching table. Reordering one without the other
// would send a different request.
enum ManagerRequest : std::uint32_t { CreateVirtualKeyboard = 0 };
enum KeyboardRequest : std::uint32_t { Keymap = 0, Key = 1, Modifiers = 2, Destroy = 3 };

// The argument types of each message, in signature order; null for arguments that are not objects.
const wl_interface *const createTypes[] = {&wl_seat_interface, &keyboardInterface};
// Shared by all keyboard requests, so it needs as many entries as the longest, modifiers, has
// arguments: four.
const wl_interface *const plainTypes[] = {nullptr, nullptr, nullptr, nullptr};

// In the signature, "o" is the seat object and "n" the id of the new keyboard.
const wl_message managerRequests[] = {
    {"create_virtual_keyboard", "on", const_cast<const wl_interface **>(createTypes)},
};

// "u" is an unsigned integer and "h" a file descriptor, which travels beside the message data.
const wl_message keyboardRequests[] = {
    {"keymap", "uhu", const_cast<const wl_interface **>(plainTypes)},
    {"key", "uuu", const_cast<const wl_interface **>(plainTypes)},
    {"modifiers", "uuuu", const_cast<const wl_interface **>(plainTypes)},
    {"destroy", "", const_cast<const wl_interface **>(plainTypes)},
};

std::uint32_t versionOf(wl_proxy *proxy)
{
    return wl_proxy_get_version(proxy);
}

} // namespace

// The counts 1 and 4 must match the lengths of the request tables. Neither interface has events,
// so no listener is needed.
const wl_interface managerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1, managerRequests, 0, nullptr};
const wl_interface keyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, keyboardRequests, 0, nullptr};

wl_proxy *createKeyboard(wl_proxy *manager, wl_seat *seat)
{
    // The null holds the place of the new object's id, which libwayland fills in.
    return wl_proxy_marshal_flags(manager, CreateVirtualKeyboard, &keyboardInterface, versionOf(manager), 0,
                                  seat, nullptr);
}

void keymap(wl_proxy *keyboard, std::uint32_t format, int fd, std::uint32_t size)
{
    wl_proxy_marshal_flags(keyboard, Keymap, nullptr, versionOf(keyboard), 0, format, fd, size);
}

void key(wl_proxy *keyboard, std::uint32_t timeMs, std::uint32_t key, std::uint32_t state)
{
    wl_proxy_marshal_flags(keyboard, Key, nullptr, versionOf(keyboard), 0, timeMs, key, state);
}

void modifiers(wl_proxy *keyboard, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
               std::uint32_t group)
{
    wl_proxy_marshal_flags(keyboard, Modifiers, nullptr, versionOf(keyboard), 0, depressed, latched, locked,
                           group);
}

void destroyKeyboard(wl_proxy *keyboard)
{
    // The flag frees the proxy in the same step as sending the request, so the pointer must not be
    // used afterwards.
    wl_proxy_marshal_flags(keyboard, Destroy, nullptr, versionOf(keyboard), WL_MARSHAL_FLAG_DESTROY);
}

void destroyManager(wl_proxy *manager)
{
    wl_proxy_destroy(manager);
}

} // namespace gorvina::VirtualKeyboardProtocol
