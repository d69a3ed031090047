#pragma once

#include <QString>

namespace gorvina {

// Launch at login. The desktop keeps the switch, not our preferences, so the user can also turn it
// off in the desktop's own settings and we show what the desktop will do.
class AutostartService
{
public:
    struct Entry
    {
        // Names the entry among other programs' entries (the bundle identifier).
        QString identifier;
        QString name;
        QString executable;
    };

    virtual ~AutostartService() = default;

    // Where the entry of `identifier` is kept.
    virtual QString entryPath(const QString &identifier) const = 0;
    // The desktop will start the program at login.
    virtual bool isEnabled(const QString &identifier) const = 0;
    // Adds or removes the entry; on failure `error` says why in the user's language.
    virtual bool setEnabled(const Entry &entry, bool enabled, QString *error) = 0;
};

} // namespace gorvina
