#pragma once

#include <QString>
#include <QStringList>

namespace gorvina {

// GNOME's custom keyboard shortcuts, the ones its Settings list under "Custom Shortcuts": each a
// name, a command and an accelerator ("<Primary><Alt>c") in a relocatable settings schema of the
// media-keys plugin, listed by path in its `custom-keybindings` key. Written through the desktop's
// own gsettings program, so dconf holds them as if the user had entered them; the user's own
// entries are left as they are.
class GnomeKeybindings
{
public:
    struct Binding
    {
        QString name;
        QString command;
        QString accelerator;
    };

    // Our entries' paths end in `prefix` and a slot name.
    explicit GnomeKeybindings(QString prefix) : m_prefix(std::move(prefix)) {}

    // Adds or replaces the entry of `slot`; false when the settings could not be written.
    bool set(const QString &slot, const Binding &binding) const;
    // Takes the entry of `slot` out of the list and clears its keys; true when none is left.
    bool remove(const QString &slot) const;

private:
    QString path(const QString &slot) const;

    QString m_prefix;
};

// The paths of a `gsettings get` answer for an array of strings ("['/a/', '/b/']", "@as []").
QStringList parseGsettingsStrings(const QString &answer);
// A string as `gsettings set` reads it, which otherwise takes a value that reads as another type
// (or half of one) for that type.
QString gsettingsString(QString value);
// An array of strings as `gsettings set` reads it.
QString gsettingsStrings(const QStringList &values);

} // namespace gorvina
