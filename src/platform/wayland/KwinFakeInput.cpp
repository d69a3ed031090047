/*
 * Types a key chord by queuing fake key events on the Wayland connection and flushing them.
 * create() checks the version, binds the interface and authenticates before any key is sent, and
 * the object it returns relies on the connection outliving it.
 */
#include "KwinFakeInput.h"

#include "WaylandConnection.h"

#include "fake-input-client-protocol.h"

#include <wayland-client.h>

namespace gorvina {

std::unique_ptr<KwinFakeInput> KwinFakeInput::create(WaylandConnection &connection)
{
    // Checked before binding, because sending a request the bound version lacks is a protocol
    // error that ends the whole connection.
    if (connection.version(org_kde_kwin_fake_input_interface.name) <
        ORG_KDE_KWIN_FAKE_INPUT_KEYBOARD_KEY_SINCE_VERSION)
        return nullptr;
    auto *input = connection.bind<org_kde_kwin_fake_input>(
        org_kde_kwin_fake_input_interface, ORG_KDE_KWIN_FAKE_INPUT_KEYBOARD_KEY_SINCE_VERSION);
    if (!input)
        return nullptr;
    // KWin 5.27 grants a declared program without asking; the texts are what older versions showed.
    org_kde_kwin_fake_input_authenticate(input, "Gorvina", "Paste the chosen clipboard entry");
    connection.flush();
    return std::unique_ptr<KwinFakeInput>(new KwinFakeInput(connection, input));
}

KwinFakeInput::KwinFakeInput(WaylandConnection &connection, org_kde_kwin_fake_input *input)
    : m_connection(connection), m_input(input)
{
}

KwinFakeInput::~KwinFakeInput()
{
    org_kde_kwin_fake_input_destroy(m_input);
}

bool KwinFakeInput::sendChord(const std::vector<std::uint32_t> &keys)
{
    if (m_connection.isBroken())
        return false;
    for (const std::uint32_t key : keys)
        org_kde_kwin_fake_input_keyboard_key(m_input, key, WL_KEYBOARD_KEY_STATE_PRESSED);
    // Released in reverse, so modifiers outlast the key they modify: Ctrl, V is released as V,
    // Ctrl.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        org_kde_kwin_fake_input_keyboard_key(m_input, *it, WL_KEYBOARD_KEY_STATE_RELEASED);
    m_connection.flush();
    // Asked again because the flush itself can reveal a lost connection; true does not prove that
    // a window received the keys.
    return !m_connection.isBroken();
}

} // namespace gorvina
