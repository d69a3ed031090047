#include "ShortcutTitle.h"

#include "Language.h"
#include "ToolAction.h"

#include <QHash>

namespace gorvina {

QString keyName(std::uint32_t keyCode)
{
    static const QHash<std::uint32_t, QString> names = {
        {0, u"A"_qs}, {1, u"S"_qs}, {2, u"D"_qs}, {3, u"F"_qs}, {4, u"H"_qs}, {5, u"G"_qs}, {6, u"Z"_qs},
        {7, u"X"_qs}, {8, u"C"_qs}, {9, u"V"_qs}, {11, u"B"_qs}, {12, u"Q"_qs}, {13, u"W"_qs},
        {14, u"E"_qs}, {15, u"R"_qs}, {16, u"Y"_qs}, {17, u"T"_qs}, {31, u"O"_qs}, {32, u"U"_qs},
        {34, u"I"_qs}, {35, u"P"_qs}, {37, u"L"_qs}, {38, u"J"_qs}, {40, u"K"_qs}, {45, u"N"_qs},
        {46, u"M"_qs}, {18, u"1"_qs}, {19, u"2"_qs}, {20, u"3"_qs}, {21, u"4"_qs}, {23, u"5"_qs},
        {22, u"6"_qs}, {26, u"7"_qs}, {28, u"8"_qs}, {25, u"9"_qs}, {29, u"0"_qs}, {36, u"↩"_qs},
        {48, u"⇥"_qs}, {51, u"⌫"_qs}, {53, u"esc"_qs}, {122, u"F1"_qs}, {120, u"F2"_qs},
        {99, u"F3"_qs}, {118, u"F4"_qs}, {96, u"F5"_qs}, {97, u"F6"_qs}, {98, u"F7"_qs},
        {100, u"F8"_qs}, {101, u"F9"_qs}, {109, u"F10"_qs}, {103, u"F11"_qs}, {111, u"F12"_qs},
        {123, u"←"_qs}, {124, u"→"_qs}, {125, u"↓"_qs}, {126, u"↑"_qs},
    };
    if (keyCode == 49)
        return localized(u"Space"_qs, u"空格"_qs);
    const auto it = names.constFind(keyCode);
    if (it != names.cend())
        return *it;
    return localized(u"Key %1"_qs, u"键%1"_qs).arg(keyCode);
}

QString shortcutTitle(std::uint32_t keyCode, std::uint32_t modifiers)
{
    if (modifiers == 0)
        return localized(u"Not Set"_qs, u"未设置"_qs);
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
