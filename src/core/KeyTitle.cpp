/*
 * Builds the text shown for a shortcut by collecting the titles of the held modifiers, then the
 * key, and joining them with "+". The overload for modifiers and a NamedKey first turns the key
 * into its title and hands it to the text overload, so both give the same order.
 */
#include "KeyTitle.h"

#include "Language.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace gorvina {

QString keyTitle(std::uint32_t keyTitleModifiers, const QString &key)
{
    QStringList parts;
    if (keyTitleModifiers & KeyTitleModifier::Super)
        parts << u"Super"_s;
    if (keyTitleModifiers & KeyTitleModifier::Ctrl)
        parts << u"Ctrl"_s;
    if (keyTitleModifiers & KeyTitleModifier::Alt)
        parts << u"Alt"_s;
    if (keyTitleModifiers & KeyTitleModifier::Shift)
        parts << u"Shift"_s;
    // The key is added last: the Super and Shift bits with "A" give "Super+Shift+A", no bits just
    // "A".
    parts << key;
    return parts.join(u'+');
}

QString keyTitle(std::uint32_t keyTitleModifiers, NamedKey key)
{
    return keyTitle(keyTitleModifiers, keyTitle(key));
}

QString keyTitle(NamedKey key)
{
    switch (key) {
    case NamedKey::Return:
        return u"Return"_s;
    case NamedKey::Tab:
        return u"Tab"_s;
    case NamedKey::Backspace:
        return u"Backspace"_s;
    case NamedKey::Esc:
        return u"Esc"_s;
    case NamedKey::Space:
        return localized(u"Space"_s, u"空格"_s);
    case NamedKey::Left:
        return u"Left"_s;
    case NamedKey::Right:
        return u"Right"_s;
    case NamedKey::Up:
        return u"Up"_s;
    case NamedKey::Down:
        return u"Down"_s;
    }
    return {};
}

} // namespace gorvina
