/*
 * Turns a paste keystroke into a chord of evdev keys and passes it to the one key sender picked in
 * the constructor, which stays the same for the object's life.
 */
#include "WaylandKeyPoster.h"

#include "KwinFakeInput.h"
#include "VirtualKeyboard.h"
#include "WaylandConnection.h"

#include <linux/input-event-codes.h>

namespace gorvina {

namespace {

// The evdev keys of a paste keystroke, modifiers first.
std::vector<std::uint32_t> chordOf(PasteKeystroke keystroke)
{
    switch (keystroke) {
    case PasteKeystroke::ControlV:
        return {KEY_LEFTCTRL, KEY_V};
    case PasteKeystroke::ControlShiftV:
        return {KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_V};
    case PasteKeystroke::ShiftInsert:
        return {KEY_LEFTSHIFT, KEY_INSERT};
    }
    return {};
}

std::unique_ptr<WaylandKeySender> senderFor(WaylandConnection *connection)
{
    if (!connection)
        return nullptr;
    if (auto keyboard = VirtualKeyboard::create(*connection))
        return keyboard;
    return KwinFakeInput::create(*connection);
}

} // namespace

WaylandKeyPoster::WaylandKeyPoster(WaylandConnection *connection) : m_sender(senderFor(connection)) {}

// Defaulted here because the header only forward-declares the sender, and unique_ptr needs its
// complete type to delete it.
WaylandKeyPoster::~WaylandKeyPoster() = default;

bool WaylandKeyPoster::postPaste(PasteKeystroke keystroke)
{
    // Without a sender the && stops first, so the paste returns false and no null pointer is
    // followed.
    return m_sender && m_sender->sendChord(chordOf(keystroke));
}

} // namespace gorvina
