/*
 * Folds keysyms to lower case and gives them readable titles. Both functions treat a keysym as a
 * character first and let Qt change its case; Xlib handles the rest, such as named keys.
 */
#include "KeyInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr std::uint32_t kUnicodeKeysymBase = 0x01000000;
constexpr std::uint32_t kF1 = 0xffbe, kF35 = 0xffe0;

// The character of a keysym that stands for one, 0 otherwise.
char32_t characterOfKeysym(std::uint32_t keysym)
{
    // Space (0x20) is left out, so its title is a name from Xlib and not a blank.
    if ((keysym > 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
        return keysym;
    if (keysym >= kUnicodeKeysymBase + 0xa0 && keysym <= kUnicodeKeysymBase + 0x10ffff)
        return keysym - kUnicodeKeysymBase;
    return 0;
}

} // namespace

std::uint32_t lowerCaseKeysym(std::uint32_t keysym)
{
    // A character has one keysym: Latin-1 ones are their code point, others the Unicode form.
    if (const char32_t character = characterOfKeysym(keysym)) {
        const char32_t lower = QChar::toLower(character);
        // 0x01000416 becomes 0x01000436, while 0x01000178 has the lower case 0xff and so takes the
        // short Latin-1 form.
        return lower <= 0xff ? std::uint32_t(lower) : kUnicodeKeysymBase + std::uint32_t(lower);
    }
    KeySym lower = 0;
    KeySym upper = 0;
    XConvertCase(keysym, &lower, &upper);
    return std::uint32_t(lower);
}

QString keysymTitle(std::uint32_t keysym)
{
    if (const char32_t character = characterOfKeysym(keysym)) {
        const char32_t upper = QChar::toUpper(character);
        return QString::fromUcs4(&upper, 1);
    }
    if (keysym >= kF1 && keysym <= kF35)
        return u"F%1"_s.arg(keysym - kF1 + 1);
    // 0xffbe gives F1, and 0xffe0 gives 34 + 1, F35.
    KeySym lower = 0;
    KeySym upper = 0;
    XConvertCase(keysym, &lower, &upper);
    const char *name = XKeysymToString(upper);
    // Xlib returns null for a keysym it has no name for; the title is then its number in hex.
    return name ? QString::fromLatin1(name) : u"0x%1"_s.arg(keysym, 0, 16);
}

} // namespace gorvina
