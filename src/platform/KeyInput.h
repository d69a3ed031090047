#pragma once

#include <QString>
#include <cstdint>

class QKeyEvent;

namespace gorvina {

// A key press in the documented form: ANSI virtual key code, keyboard-event modifier flags and the
// characters the key gives without modifiers. Every in-window key handler works on this, so the
// logic is written once against the documented codes and tested without a display.
struct KeyInput
{
    // Keyboard-event modifier flags. Ctrl stands for Command, Super for Control, Alt for Option.
    enum Flag : std::uint32_t {
        CapsLock = 1u << 16,
        Shift = 1u << 17,
        Control = 1u << 18,
        Option = 1u << 19,
        Command = 1u << 20,
        NumericPad = 1u << 21,
    };
    static constexpr std::uint32_t DeviceIndependentMask = Shift | Control | Option | Command;

    std::uint16_t keyCode = 0xFFFF; // 0xFFFF: a key without an ANSI code
    // The X keysym the key sends, 0 when unknown. From the platform when it tells, else derived
    // from the Qt key.
    std::uint32_t keysym = 0;
    std::uint32_t modifierFlags = 0;
    QString charactersIgnoringModifiers;
    bool composing = false;

    static KeyInput fromEvent(const QKeyEvent &event, bool composing = false);
    std::uint32_t deviceIndependentFlags() const { return modifierFlags & DeviceIndependentMask; }
    // The key as a shortcut stores it (see ShortcutKeyCode), NoShortcutKey for a key without either.
    std::uint32_t shortcutKeyCode() const;
};

// A shortcut's key code is the ANSI virtual key code when the key has one. Any other key is stored
// as the keysym it sends, lower case, plus KeysymBase, so keys of every layout can be recorded.
namespace ShortcutKeyCode {
inline constexpr std::uint32_t KeysymBase = 0x20000000;
inline constexpr std::uint32_t NoShortcutKey = 0xFFFFFFFF;
inline constexpr bool isKeysym(std::uint32_t code)
{
    return code >= KeysymBase && code != NoShortcutKey;
}
} // namespace ShortcutKeyCode

// The lower-case form of an X keysym (the keysym itself when it has no case).
std::uint32_t lowerCaseKeysym(std::uint32_t keysym);
// How a key is named in a shortcut title: its character in upper case, else the keysym's name.
QString keysymTitle(std::uint32_t keysym);
// The X keysym of a shortcut key code (an ANSI virtual key code or a keysym code), 0 when it has none.
std::uint32_t keysymForVirtualKey(std::uint32_t virtualKeyCode);

namespace VirtualKey {
inline constexpr std::uint16_t A = 0, S = 1, C = 8, V = 9, X = 7, Z = 6, Q = 12, W = 13;
inline constexpr std::uint16_t Return = 36, Tab = 48, Space = 49, Delete = 51, Escape = 53;
inline constexpr std::uint16_t KeypadEnter = 76, ForwardDelete = 117;
inline constexpr std::uint16_t Home = 115, PageUp = 116, End = 119, PageDown = 121;
inline constexpr std::uint16_t Left = 123, Right = 124, Down = 125, Up = 126;
inline constexpr std::uint16_t Keypad8 = 91, F13 = 105, Help = 114;
} // namespace VirtualKey

} // namespace gorvina

class QEvent;
class QObject;

namespace gorvina {

// Input methods compose text in a widget before committing it ("marked text"); while that happens,
// every key belongs to the input method. The application's key monitor records the state from the
// input-method events it sees, and key handlers ask it here.
void noteInputMethodEvent(QObject *receiver, const QEvent &event);
bool isComposing(const QObject *widget);

} // namespace gorvina
