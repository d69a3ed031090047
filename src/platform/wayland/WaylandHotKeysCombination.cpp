/*
 * Translates a stored hot key to and from Qt's key codes, and to the text of a sway binding. The X
 * keysym is the middle step: a stored key code becomes a keysym and then a Qt key or a name, and a
 * Qt key becomes a keysym and then a stored code. Modifiers travel separately through one table
 * shared by the three conversions. A key without a counterpart gives 0, nullopt or an empty
 * string.
 */
#include "WaylandHotKeysCombination.h"

#include "KeyInput.h"

#include <QChar>
#include <QHash>

#include <xkbcommon/xkbcommon.h>

#include <array>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The hot-key modifier bits of the stored form.
constexpr std::uint32_t kCommand = 256, kShift = 512, kOption = 2048, kControl = 4096;

// One modifier in its three notations: the stored bit, Qt's flag and sway's name. The table's
// order is also the order of the names in a binding.
struct ModifierPair
{
    std::uint32_t hotKey;
    int qt;
    const char *sway;
};
// In sway's usual order: Super, Ctrl, Alt, Shift.
constexpr std::array<ModifierPair, 4> kModifiers = {{
    {kControl, Qt::MetaModifier, "Mod4"},
    {kCommand, Qt::ControlModifier, "Ctrl"},
    {kOption, Qt::AltModifier, "Mod1"},
    {kShift, Qt::ShiftModifier, "Shift"},
}};

// Keysyms of characters beyond Latin-1 are this base plus the code point: U+0436 is 0x01000436.
constexpr std::uint32_t kUnicodeKeysymBase = 0x01000000;

// Qt marks a keypad key by a modifier bit, which keeps the keypad's Enter or 7 apart from the main
// ones.
constexpr int keypad(int key)
{
    return int(Qt::KeypadModifier) | key;
}
constexpr std::uint32_t kF1 = 0xffbe, kF35 = 0xffe0;

// Keysyms without a character and the Qt keys (keypad keys with their modifier) that stand for them.
const QHash<std::uint32_t, int> &namedKeys()
{
    static const QHash<std::uint32_t, int> keys = {
        {0xff0d, Qt::Key_Return},
        {0xff09, Qt::Key_Tab},
        {0xff08, Qt::Key_Backspace},
        {0xff1b, Qt::Key_Escape},
        {0xff0b, Qt::Key_Clear},
        {0xff50, Qt::Key_Home},
        {0xff57, Qt::Key_End},
        {0xff55, Qt::Key_PageUp},
        {0xff56, Qt::Key_PageDown},
        {0xff51, Qt::Key_Left},
        {0xff52, Qt::Key_Up},
        {0xff53, Qt::Key_Right},
        {0xff54, Qt::Key_Down},
        {0xff63, Qt::Key_Insert},
        {0xffff, Qt::Key_Delete},
        {0xff8d, keypad(Qt::Key_Enter)},
        {0xffae, keypad(Qt::Key_Period)},
        {0xffaa, keypad(Qt::Key_Asterisk)},
        {0xffab, keypad(Qt::Key_Plus)},
        {0xffad, keypad(Qt::Key_Minus)},
        {0xffaf, keypad(Qt::Key_Slash)},
        {0xffbd, keypad(Qt::Key_Equal)},
    };
    return keys;
}

// The character a keysym stands for, 0 for others.
char32_t characterOf(std::uint32_t keysym)
{
    // In the printable Latin-1 ranges the keysym equals the character code. The gap from 0x7f to
    // 0x9f holds control characters.
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return keysym;
    if (keysym >= kUnicodeKeysymBase + 0x100 && keysym <= kUnicodeKeysymBase + 0x10ffff)
        return keysym - kUnicodeKeysymBase;
    return 0;
}

int qtKeyOf(std::uint32_t keysym)
{
    if (const char32_t character = characterOf(keysym))
        return int(QChar::toUpper(character));
    if (keysym >= kF1 && keysym <= kF35)
        return Qt::Key_F1 + int(keysym - kF1);
    if (keysym >= 0xffb0 && keysym <= 0xffb9)
        return keypad(Qt::Key_0 + int(keysym - 0xffb0));
    return namedKeys().value(keysym, 0);
}

std::uint32_t keysymOf(int qtKey)
{
    // The mask also removes the keypad bit, so that bit is read from qtKey separately.
    const int key = qtKey & ~int(Qt::KeyboardModifierMask);
    const bool onKeypad = qtKey & Qt::KeypadModifier;
    // Must come before the character case, which would turn a keypad 7 into the main row's 0x37
    // instead of 0xffb7.
    if (onKeypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0xffb0 + std::uint32_t(key - Qt::Key_0);
    for (auto it = namedKeys().cbegin(); it != namedKeys().cend(); ++it) {
        // Compared with the keypad bit put back, so keypad Enter finds 0xff8d. Each Qt value
        // occurs once in the table, so the hash's arbitrary order does not affect the result.
        if (it.value() == (onKeypad ? keypad(key) : key))
            return it.key();
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return kF1 + std::uint32_t(key - Qt::Key_F1);
    if (key >= 0x20 && key <= 0x10ffff && !(key >= 0x7f && key < 0xa0)) {
        // The reverse of the capital in qtKeyOf(): Qt::Key_A (0x41) gives 0x61, and U+0416 gives
        // 0x01000436. Qt's special keys start above 0x10ffff and do not reach this point.
        const char32_t lower = QChar::toLower(char32_t(key));
        return lower <= 0xff ? std::uint32_t(lower) : kUnicodeKeysymBase + std::uint32_t(lower);
    }
    return 0;
}

// The stored key code of a keysym: the ANSI code where a key has one, else the keysym form.
std::uint32_t virtualKeyOf(std::uint32_t keysym)
{
    // The lowest matching code wins. The caller has already ruled out keysym 0, which stands for
    // no key.
    for (std::uint32_t code = 0; code < 128; ++code) {
        if (keysymForVirtualKey(code) == keysym)
            return code;
    }
    return ShortcutKeyCode::KeysymBase + keysym;
}

} // namespace

int HotKeyCombination::qtKeyCode() const
{
    // The key may already carry the keypad bit, and the modifiers are added to it. Modifiers
    // without a translatable key give 0, not a bare modifier code.
    const int key = qtKeyOf(keysymForVirtualKey(virtualKeyCode));
    if (!key)
        return 0;
    int code = key;
    for (const ModifierPair &pair : kModifiers) {
        if (modifiers & pair.hotKey)
            code |= pair.qt;
    }
    return code;
}

std::optional<HotKeyCombination> HotKeyCombination::fromQtKeyCode(int keyCode)
{
    const std::uint32_t keysym = keysymOf(keyCode);
    if (!keysym)
        return std::nullopt;
    // The keypad bit has no stored modifier; it survives in the choice of keysym.
    HotKeyCombination combination{virtualKeyOf(keysym), 0};
    for (const ModifierPair &pair : kModifiers) {
        if (keyCode & pair.qt)
            combination.modifiers |= pair.hotKey;
    }
    return combination;
}

QString HotKeyCombination::swayBinding() const
{
    const std::uint32_t keysym = keysymForVirtualKey(virtualKeyCode);
    char name[64];
    // xkbcommon returns a negative length for an invalid keysym, so this too ends in an empty
    // binding.
    if (!keysym || xkb_keysym_get_name(keysym, name, sizeof name) <= 0)
        return {};
    QString binding;
    for (const ModifierPair &pair : kModifiers) {
        // Modifiers 768 (256 + 512) with keysym 0x61 give "Ctrl+Shift+a".
        if (modifiers & pair.hotKey)
            binding += QLatin1String(pair.sway) + u'+';
    }
    return binding + QString::fromLatin1(name);
}

} // namespace gorvina
