/*
 * Turns a stored key code and modifier bits into the text shown for a shortcut. shortcutTitle puts
 * the glyphs first and takes the key's name from keyName, which tries the space key, then keysym
 * codes, then a fixed table, and last a numbered fallback, so an unlisted code still gets a name.
 */
#include "ShortcutTitle.h"

#include "KeyInput.h"
#include "Language.h"
#include "ToolAction.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace gorvina {

QString keyName(std::uint32_t keyCode)
{
    static const QHash<std::uint32_t, QString> names = {
        {0, u"A"_s},    {1, u"S"_s},     {2, u"D"_s},     {3, u"F"_s},     {4, u"H"_s},    {5, u"G"_s},
        {6, u"Z"_s},    {7, u"X"_s},     {8, u"C"_s},     {9, u"V"_s},     {11, u"B"_s},   {12, u"Q"_s},
        {13, u"W"_s},   {14, u"E"_s},    {15, u"R"_s},    {16, u"Y"_s},    {17, u"T"_s},   {31, u"O"_s},
        {32, u"U"_s},   {34, u"I"_s},    {35, u"P"_s},    {37, u"L"_s},    {38, u"J"_s},   {40, u"K"_s},
        {45, u"N"_s},   {46, u"M"_s},    {18, u"1"_s},    {19, u"2"_s},    {20, u"3"_s},   {21, u"4"_s},
        {23, u"5"_s},   {22, u"6"_s},    {26, u"7"_s},    {28, u"8"_s},    {25, u"9"_s},   {29, u"0"_s},
        {36, u"↩"_s},   {48, u"⇥"_s},    {51, u"⌫"_s},    {53, u"esc"_s},  {122, u"F1"_s}, {120, u"F2"_s},
        {99, u"F3"_s},  {118, u"F4"_s},  {96, u"F5"_s},   {97, u"F6"_s},   {98, u"F7"_s},  {100, u"F8"_s},
        {101, u"F9"_s}, {109, u"F10"_s}, {103, u"F11"_s}, {111, u"F12"_s}, {123, u"←"_s},  {124, u"→"_s},
        {125, u"↓"_s},  {126, u"↑"_s},
    };
    // Kept out of the table, which is filled once on first use, so the language is asked on each
    // call.
    if (keyCode == 49)
        return localized(u"Space"_s, u"空格"_s);
    // The base only marks the code as a keysym; subtracting it leaves the bare keysym.
    if (ShortcutKeyCode::isKeysym(keyCode))
        return keysymTitle(keyCode - ShortcutKeyCode::KeysymBase);
    const auto it = names.constFind(keyCode);
    if (it != names.cend())
        return *it;
    return localized(u"Key %1"_s, u"键%1"_s).arg(keyCode);
}

QString shortcutTitle(std::uint32_t keyCode, std::uint32_t modifiers)
{
    if (modifiers == 0)
        return localized(u"Not Set"_s, u"未设置"_s);
    // 2304 is 2048 + 256, so with code 8 the title becomes ⌥⌘C.
    QString title;
    if (modifiers & HotKeyModifier::Control)
        title += u'⌃';
    if (modifiers & HotKeyModifier::Option)
        title += u'⌥';
    if (modifiers & HotKeyModifier::Command)
        title += u'⌘';
    if (modifiers & HotKeyModifier::Shift)
        title += u'⇧';
    return title + keyName(keyCode);
}

} // namespace gorvina
