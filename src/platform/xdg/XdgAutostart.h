#pragma once

#include "AutostartService.h"

namespace gorvina {

// Launch at login as a freedesktop autostart entry, "<identifier>.desktop" in the autostart folder,
// which GNOME, KDE, Xfce and the session managers of plain window managers all read. It is on while
// that file exists and does not say Hidden=true (how desktops record "switched off by the user").
class XdgAutostart final : public AutostartService
{
public:
    QString entryPath(const QString &identifier) const override;
    bool isEnabled(const QString &identifier) const override;
    // Writes the entry atomically, so a crash never leaves half a file for the session to run.
    bool setEnabled(const Entry &entry, bool enabled, QString *error) override;
};

} // namespace gorvina
