/*
 * Types key chords through a Wayland virtual keyboard. create() binds the manager, makes the
 * keyboard and uploads a keymap, which the protocol requires before the first key. The same keymap
 * drives a local xkb_state that follows each key sent, and sendKey() reads from it the modifiers
 * to announce. Requests are queued on the shared connection and flushed once per chord.
 */
#include "VirtualKeyboard.h"

#include "VirtualKeyboardProtocol.h"
#include "WaylandConnection.h"
#include "WaylandLogging.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace gorvina {

namespace {

// wl_keyboard's keymap format for XKB keymap strings.
constexpr std::uint32_t kXkbKeymapFormat = 1;
// xkbcommon numbers keys as X does, eight above the evdev codes.
constexpr std::uint32_t kXkbKeycodeOffset = 8;

// Only differences between these times matter to receivers. The 32-bit value wraps after about
// 49.7 days.
std::uint32_t millisecondsNow()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A sealed, unnamed memory file holding `text` with its final NUL, as wl_keyboard keymaps are sent.
int keymapFile(const char *text)
{
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("gorvina-keymap", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return -1;
    fchmod(fd, S_IRUSR | S_IWUSR);
    std::size_t written = 0;
    while (written < size) {
        // A write may take only part of the text, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, text + written, size - written);
        if (n <= 0) {
            ::close(fd);
            return -1;
        }
        written += static_cast<std::size_t>(n);
    }
    // Sealing has to follow the writing, as F_SEAL_WRITE stops our own writes too. With its size
    // and content fixed, the receiver can map the file without it shrinking underneath.
    fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
    return fd;
}

} // namespace

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::create(WaylandConnection &connection)
{
    auto *manager = connection.bind<wl_proxy>(VirtualKeyboardProtocol::managerInterface, 1);
    wl_seat *seat = connection.seat();
    if (!manager)
        return nullptr;
    // The manager is already bound at this point, so it has to be destroyed before giving up.
    if (!seat) {
        VirtualKeyboardProtocol::destroyManager(manager);
        return nullptr;
    }
    wl_proxy *keyboard = VirtualKeyboardProtocol::createKeyboard(manager, seat);
    // From here the object owns both proxies, and its destructor cleans up if the keymap fails.
    std::unique_ptr<VirtualKeyboard> created(new VirtualKeyboard(connection, manager, keyboard));
    if (!created->loadKeymap()) {
        qCWarning(lcWayland, "no keymap for the virtual keyboard: automatic pasting is off");
        return nullptr;
    }
    connection.flush();
    return created;
}

VirtualKeyboard::VirtualKeyboard(WaylandConnection &connection, wl_proxy *manager, wl_proxy *keyboard)
    : m_connection(connection), m_manager(manager), m_keyboard(keyboard)
{
}

VirtualKeyboard::~VirtualKeyboard()
{
    if (!m_connection.isBroken()) {
        VirtualKeyboardProtocol::destroyKeyboard(m_keyboard);
        VirtualKeyboardProtocol::destroyManager(m_manager);
        m_connection.flush();
    }
    // The unref calls accept null, so an object whose loadKeymap() stopped halfway can be
    // destroyed as well.
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

bool VirtualKeyboard::loadKeymap()
{
    // The environment's XKB_DEFAULT_* must not change which key code types a "v".
    m_context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!m_context)
        return false;
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    m_keymap = xkb_keymap_new_from_names(m_context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!m_keymap)
        return false;
    m_state = xkb_state_new(m_keymap);
    char *text = xkb_keymap_get_as_string(m_keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!m_state || !text)
        return false;
    // Includes the final NUL, the same count that keymapFile() writes.
    const auto size = static_cast<std::uint32_t>(std::strlen(text) + 1);
    const int fd = keymapFile(text);
    std::free(text);
    if (fd < 0)
        return false;
    VirtualKeyboardProtocol::keymap(m_keyboard, kXkbKeymapFormat, fd, size);
    // The request carries a duplicate of the descriptor once it is flushed.
    m_connection.flush();
    ::close(fd);
    return true;
}

// Presses in the given order and releases in reverse, so modifiers listed first stay held around
// the key. With evdev codes {29, 47} this sends Ctrl down, V down, V up, Ctrl up. True means the
// connection still works, not that a program acted on the keys.
bool VirtualKeyboard::sendChord(const std::vector<std::uint32_t> &keys)
{
    if (m_connection.isBroken())
        return false;
    for (const std::uint32_t key : keys)
        sendKey(key, true);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        sendKey(*it, false);
    m_connection.flush();
    return !m_connection.isBroken();
}

void VirtualKeyboard::sendKey(std::uint32_t key, bool pressed)
{
    VirtualKeyboardProtocol::key(m_keyboard, millisecondsNow(), key,
                                 pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    // The wire takes the evdev code, xkbcommon the shifted one: V is 47 in the request and 55
    // here.
    const auto changed =
        xkb_state_update_key(m_state, key + kXkbKeycodeOffset, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
    // Pressing Ctrl changes the held modifiers and sends them; pressing V after it changes none,
    // so no modifiers request follows.
    if (changed & XKB_STATE_MODS_DEPRESSED) {
        VirtualKeyboardProtocol::modifiers(m_keyboard,
                                           xkb_state_serialize_mods(m_state, XKB_STATE_MODS_DEPRESSED),
                                           xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LATCHED),
                                           xkb_state_serialize_mods(m_state, XKB_STATE_MODS_LOCKED),
                                           xkb_state_serialize_layout(m_state, XKB_STATE_LAYOUT_EFFECTIVE));
    }
}

} // namespace gorvina
