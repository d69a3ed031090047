/*
 * Posts a paste keystroke as fake XTest key events and detects whether another client has grabbed
 * the keyboard. postPaste turns the keystroke into keysyms, then into keycodes of the current
 * layout, releases modifiers that are down, and sends the presses and releases. Events are queued
 * on Qt's connection and leave together at the final flush.
 */
#include "X11KeyPoster.h"

#include "X11Connection.h"
#include "X11SessionFacts.h"
#include "XcbReply.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <memory>
#include <vector>

namespace gorvina {

namespace {

constexpr std::uint32_t kControlL = 0xffe3;
constexpr std::uint32_t kShiftL = 0xffe1;
constexpr std::uint32_t kLetterV = 0x0076;
constexpr std::uint32_t kInsert = 0xff63;

// The keysyms of a paste keystroke, modifiers first.
std::vector<std::uint32_t> chordOf(PasteKeystroke keystroke)
{
    switch (keystroke) {
    case PasteKeystroke::ControlV:
        return {kControlL, kLetterV};
    case PasteKeystroke::ControlShiftV:
        return {kControlL, kShiftL, kLetterV};
    case PasteKeystroke::ShiftInsert:
        return {kShiftL, kInsert};
    }
    return {};
}

// Takes the first keycode that carries the keysym; 0 means the layout has none, since valid X
// keycodes start at 8.
std::uint8_t keycodeFor(xcb_key_symbols_t *symbols, std::uint32_t keysym)
{
    const auto codes = adopt(xcb_key_symbols_get_keycode(symbols, keysym));
    return codes ? codes.get()[0] : 0;
}

void fake(xcb_connection_t *c, std::uint8_t type, std::uint8_t keycode)
{
    xcb_test_fake_input(c, type, keycode, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}

void releaseHeldModifiers(xcb_connection_t *c)
{
    auto keymap = adopt(xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr));
    auto modifiers = adopt(xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
    if (!keymap || !modifiers)
        return;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(modifiers.get());
    const int count = xcb_get_modifier_mapping_keycodes_length(modifiers.get());
    for (int i = 0; i < count; ++i) {
        const xcb_keycode_t code = codes[i];
        // Zero marks an unused slot in the modifier table. The keymap has one bit per keycode:
        // code 50 is bit 2 of byte 6, tested with the mask 4.
        if (code != 0 && (keymap->keys[code / 8] & (1u << (code % 8))))
            fake(c, XCB_KEY_RELEASE, code);
    }
}

} // namespace

bool X11KeyPoster::secureInputEnabled()
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c)
        return false;
    auto reply =
        adopt(xcb_grab_keyboard_reply(c,
                                      xcb_grab_keyboard(c, 0, X11Connection::rootWindow(c), XCB_CURRENT_TIME,
                                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                      nullptr));
    if (!reply)
        return false;
    // A grab that succeeds takes the keyboard from the focused program, so it is given back at
    // once; without the flush the release could wait in the output buffer.
    if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
    return reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

bool X11KeyPoster::postPaste(PasteKeystroke keystroke)
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c || !X11SessionFacts().canPostKeys())
        return false;
    std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(xcb_key_symbols_alloc(c),
                                                                                &xcb_key_symbols_free);
    if (!symbols)
        return false;
    // The whole chord is resolved before anything is sent, so an unmapped key cannot leave a
    // modifier pressed.
    std::vector<std::uint8_t> chord;
    for (const std::uint32_t keysym : chordOf(keystroke)) {
        const std::uint8_t code = keycodeFor(symbols.get(), keysym);
        if (!code)
            return false;
        chord.push_back(code);
    }

    releaseHeldModifiers(c);
    for (const std::uint8_t code : chord)
        fake(c, XCB_KEY_PRESS, code);
    // Releasing in reverse keeps the modifiers down around the main key: Control, Shift and V go
    // down, then V, Shift and Control come up.
    for (auto it = chord.rbegin(); it != chord.rend(); ++it)
        fake(c, XCB_KEY_RELEASE, *it);
    xcb_flush(c);
    return true;
}

} // namespace gorvina
