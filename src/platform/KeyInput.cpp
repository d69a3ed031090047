/*
 * Translates a Qt key event into plain values: an ANSI virtual key code, a keysym, modifier flags
 * and the characters without modifiers. fromEvent() fills them from the tables and helpers, and
 * shortcutKeyCode() later reduces them to one number, preferring the key code and falling back on
 * the keysym. Separately, noteInputMethodEvent() keeps a composing flag as a property on the
 * receiving object, and isComposing() reads it back. fromEvent() does not look that flag up but
 * takes the composing state as an argument.
 */
#include "KeyInput.h"

#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace gorvina {

namespace {

// Qt key to ANSI virtual key code. Shifted symbols map to the key that types them on a US layout,
// because the code names the key, not the character.
const QHash<int, std::uint16_t> &keyTable()
{
    // Qt keys that sit on one physical key share a code, as 1 and ! both give 18. Key_A has code
    // 0, so 0 is a real key here and cannot stand for a missing one.
    static const QHash<int, std::uint16_t> table = {
        {Qt::Key_A, 0},
        {Qt::Key_S, 1},
        {Qt::Key_D, 2},
        {Qt::Key_F, 3},
        {Qt::Key_H, 4},
        {Qt::Key_G, 5},
        {Qt::Key_Z, 6},
        {Qt::Key_X, 7},
        {Qt::Key_C, 8},
        {Qt::Key_V, 9},
        {Qt::Key_B, 11},
        {Qt::Key_Q, 12},
        {Qt::Key_W, 13},
        {Qt::Key_E, 14},
        {Qt::Key_R, 15},
        {Qt::Key_Y, 16},
        {Qt::Key_T, 17},
        {Qt::Key_1, 18},
        {Qt::Key_Exclam, 18},
        {Qt::Key_2, 19},
        {Qt::Key_At, 19},
        {Qt::Key_3, 20},
        {Qt::Key_NumberSign, 20},
        {Qt::Key_4, 21},
        {Qt::Key_Dollar, 21},
        {Qt::Key_6, 22},
        {Qt::Key_AsciiCircum, 22},
        {Qt::Key_5, 23},
        {Qt::Key_Percent, 23},
        {Qt::Key_Equal, 24},
        {Qt::Key_Plus, 24},
        {Qt::Key_9, 25},
        {Qt::Key_ParenLeft, 25},
        {Qt::Key_7, 26},
        {Qt::Key_Ampersand, 26},
        {Qt::Key_Minus, 27},
        {Qt::Key_Underscore, 27},
        {Qt::Key_8, 28},
        {Qt::Key_Asterisk, 28},
        {Qt::Key_0, 29},
        {Qt::Key_ParenRight, 29},
        {Qt::Key_BracketRight, 30},
        {Qt::Key_BraceRight, 30},
        {Qt::Key_O, 31},
        {Qt::Key_U, 32},
        {Qt::Key_BracketLeft, 33},
        {Qt::Key_BraceLeft, 33},
        {Qt::Key_I, 34},
        {Qt::Key_P, 35},
        {Qt::Key_Return, 36},
        {Qt::Key_L, 37},
        {Qt::Key_J, 38},
        {Qt::Key_Apostrophe, 39},
        {Qt::Key_QuoteDbl, 39},
        {Qt::Key_K, 40},
        {Qt::Key_Semicolon, 41},
        {Qt::Key_Colon, 41},
        {Qt::Key_Backslash, 42},
        {Qt::Key_Bar, 42},
        {Qt::Key_Comma, 43},
        {Qt::Key_Less, 43},
        {Qt::Key_Slash, 44},
        {Qt::Key_Question, 44},
        {Qt::Key_N, 45},
        {Qt::Key_M, 46},
        {Qt::Key_Period, 47},
        {Qt::Key_Greater, 47},
        {Qt::Key_Tab, 48},
        {Qt::Key_Backtab, 48},
        {Qt::Key_Space, 49},
        {Qt::Key_QuoteLeft, 50},
        {Qt::Key_AsciiTilde, 50},
        {Qt::Key_Backspace, 51},
        {Qt::Key_Escape, 53},
        {Qt::Key_Enter, 76},
        {Qt::Key_F1, 122},
        {Qt::Key_F2, 120},
        {Qt::Key_F3, 99},
        {Qt::Key_F4, 118},
        {Qt::Key_F5, 96},
        {Qt::Key_F6, 97},
        {Qt::Key_F7, 98},
        {Qt::Key_F8, 100},
        {Qt::Key_F9, 101},
        {Qt::Key_F10, 109},
        {Qt::Key_F11, 103},
        {Qt::Key_F12, 111},
        {Qt::Key_F13, 105},
        {Qt::Key_F14, 107},
        {Qt::Key_F15, 113},
        {Qt::Key_F16, 106},
        {Qt::Key_F17, 64},
        {Qt::Key_F18, 79},
        {Qt::Key_F19, 80},
        {Qt::Key_F20, 90},
        {Qt::Key_Insert, 114},
        {Qt::Key_Home, 115},
        {Qt::Key_PageUp, 116},
        {Qt::Key_Delete, 117},
        {Qt::Key_End, 119},
        {Qt::Key_PageDown, 121},
        {Qt::Key_Left, 123},
        {Qt::Key_Right, 124},
        {Qt::Key_Down, 125},
        {Qt::Key_Up, 126},
    };
    return table;
}

// The keypad's own codes: a digit typed on the keypad is a different key from the main-row digit.
const QHash<int, std::uint16_t> &keypadTable()
{
    static const QHash<int, std::uint16_t> table = {
        {Qt::Key_0, 82},        {Qt::Key_1, 83},     {Qt::Key_2, 84},      {Qt::Key_3, 85},
        {Qt::Key_4, 86},        {Qt::Key_5, 87},     {Qt::Key_6, 88},      {Qt::Key_7, 89},
        {Qt::Key_8, 91},        {Qt::Key_9, 92},     {Qt::Key_Period, 65}, {Qt::Key_Comma, 65},
        {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69},  {Qt::Key_Clear, 71},  {Qt::Key_Slash, 75},
        {Qt::Key_Enter, 76},    {Qt::Key_Minus, 78}, {Qt::Key_Equal, 81},
    };
    return table;
}

// Tries the keypad table first and falls through to the main one: 5 on the keypad gives 87 and in
// the main row 23, while a keypad key without an entry of its own, such as Left, still gets 123.
// 0xFFFF means the key has no code.
std::uint16_t virtualKeyCode(int key, bool keypad)
{
    if (keypad) {
        const auto it = keypadTable().constFind(key);
        if (it != keypadTable().cend())
            return *it;
    }
    return keyTable().value(key, 0xFFFF);
}

// Where the platform does not report the keysym (offscreen tests, for one), the Qt key names it
// for the keys without an ANSI code.
std::uint32_t keysymOfQtKey(int key)
{
    // X11 numbers the function keys in one run from F1 at 0xffbe, and Qt's are consecutive too, so
    // F3 becomes 0xffc0.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xffbe + std::uint32_t(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Print:
        return 0xff61;
    case Qt::Key_Pause:
        return 0xff13;
    case Qt::Key_Menu:
        return 0xff67;
    case Qt::Key_Help:
        return 0xff6a;
    default:
        break;
    }
    // Qt names every other key that types a character by its (upper-case) code point.
    if (key <= 0x20 || key >= 0x01000000 || QChar::isSurrogate(char32_t(key)))
        return 0;
    // Latin-1 keysyms equal their code points, so Key_A gives 0x41. Beyond Latin-1, X11 adds
    // 0x01000000 to the code point, so U+0416 gives 0x01000416.
    if (key <= 0xff)
        return std::uint32_t(key);
    return 0x01000000 + std::uint32_t(key);
}

// Rebuilds the character from the key where it can, so Ctrl+C still yields "c" and Ctrl+Shift+C
// yields "C". Other ASCII keys come back as Qt names them, with Shift+1 on a US layout giving "!".
// The remaining keys depend on text().
QString unmodifiedCharacters(const QKeyEvent &event)
{
    const int key = event.key();
    // With Ctrl held, text() is a control character; the key itself still says which letter it was.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar letter(u'a' + (key - Qt::Key_A));
        // Case follows Shift alone, so Caps Lock makes no difference.
        return event.modifiers() & Qt::ShiftModifier ? QString(letter.toUpper()) : QString(letter);
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QString(QChar(key));
    const QString text = event.text();
    // Control characters and longer texts give an empty string, and so does a single character
    // outside the BMP, since it takes two QChars.
    return text.size() == 1 && text.at(0).isPrint() ? text : QString();
}

} // namespace

KeyInput KeyInput::fromEvent(const QKeyEvent &event, bool composing)
{
    KeyInput input;
    const Qt::KeyboardModifiers m = event.modifiers();
    input.keyCode = virtualKeyCode(event.key(), m & Qt::KeypadModifier);
    // The keysym reported by the platform wins; 0 means there was none, and the Qt key then
    // supplies a substitute.
    const std::uint32_t keysym =
        event.nativeVirtualKey() ? event.nativeVirtualKey() : keysymOfQtKey(event.key());
    // shortcutKeyCode() adds KeysymBase to this value, so a keysym that already reaches the base
    // is dropped to 0, which is read there as no keysym.
    input.keysym = keysym < ShortcutKeyCode::KeysymBase ? lowerCaseKeysym(keysym) : 0;
    if (m & Qt::ShiftModifier)
        input.modifierFlags |= Shift;
    // The flag names differ from Qt's: Ctrl becomes Command, Alt becomes Option and Meta becomes
    // Control, so Ctrl+Shift sets Command and Shift, not Control.
    if (m & Qt::ControlModifier)
        input.modifierFlags |= Command;
    if (m & Qt::AltModifier)
        input.modifierFlags |= Option;
    if (m & Qt::MetaModifier)
        input.modifierFlags |= Control;
    if (m & Qt::KeypadModifier)
        input.modifierFlags |= NumericPad;
    input.charactersIgnoringModifiers = unmodifiedCharacters(event);
    input.composing = composing;
    return input;
}

// Gives one number per key. V yields its key code 9, while Print, which has no ANSI code, yields
// KeysymBase plus its keysym; a key with neither yields NoShortcutKey.
std::uint32_t KeyInput::shortcutKeyCode() const
{
    // Compared with 0xFFFF and not with 0, because 0 is the code of the A key.
    if (keyCode != 0xFFFF)
        return keyCode;
    return keysym ? ShortcutKeyCode::KeysymBase + keysym : ShortcutKeyCode::NoShortcutKey;
}

} // namespace gorvina

namespace gorvina {

namespace {
constexpr const char *kComposingProperty = "_gorvina_composing";
} // namespace

// A non-empty preedit string marks a composition in progress, and an event with an empty one, as
// on commit or cancel, clears the mark. The flag is only as current as the last event passed in,
// so a receiver's input method events all have to come through here.
void noteInputMethodEvent(QObject *receiver, const QEvent &event)
{
    if (!receiver || event.type() != QEvent::InputMethod)
        return;
    // The type check above is what makes this cast valid.
    const auto &im = static_cast<const QInputMethodEvent &>(event);
    receiver->setProperty(kComposingProperty, !im.preeditString().isEmpty());
}

// False for a null widget and for one no input method event was noted on, since an unset property
// reads as an invalid QVariant and converts to false.
bool isComposing(const QObject *widget)
{
    return widget && widget->property(kComposingProperty).toBool();
}

} // namespace gorvina
