#include "ShortcutTitle.h"

#include "KeyInput.h"
#include "KeyTitle.h"
#include "Language.h"
#include "ToolAction.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace gorvina {

QString keyName(std::uint32_t keyCode)
{
    static const QHash<std::uint32_t, NamedKey> namedKeys = {
        {VirtualKey::Return, NamedKey::Return},    {VirtualKey::Tab, NamedKey::Tab},
        {VirtualKey::Delete, NamedKey::Backspace}, {VirtualKey::Escape, NamedKey::Esc},
        {VirtualKey::Space, NamedKey::Space},      {VirtualKey::Left, NamedKey::Left},
        {VirtualKey::Right, NamedKey::Right},      {VirtualKey::Up, NamedKey::Up},
        {VirtualKey::Down, NamedKey::Down},
    };
    if (const auto named = namedKeys.constFind(keyCode); named != namedKeys.cend())
        return keyTitle(*named);
    // Letters, digits, F keys and the rest go by their keysym: "A", "=", "F13", "KP_8", "Insert".
    if (const std::uint32_t keysym = keysymForVirtualKey(keyCode))
        return keysymTitle(keysym);
    // Only a hand-edited setting holds a code that no key of a Linux keyboard sends.
    return localized(u"Key %1"_s, u"键%1"_s).arg(keyCode);
}

QString shortcutTitle(std::uint32_t keyCode, std::uint32_t modifiers)
{
    if (modifiers == 0)
        return localized(u"Not Set"_s, u"未设置"_s);
    std::uint32_t held = 0;
    if (modifiers & HotKeyModifier::Control)
        held |= KeyTitleModifier::Super;
    if (modifiers & HotKeyModifier::Command)
        held |= KeyTitleModifier::Ctrl;
    if (modifiers & HotKeyModifier::Option)
        held |= KeyTitleModifier::Alt;
    if (modifiers & HotKeyModifier::Shift)
        held |= KeyTitleModifier::Shift;
    return keyTitle(held, keyName(keyCode));
}

} // namespace gorvina
