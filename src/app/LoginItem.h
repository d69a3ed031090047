#pragma once

#include <QString>

namespace gorvina {

struct InfoDictionary;

// Launch at login as an XDG autostart entry, "<identifier>.desktop" in the autostart folder. It is
// on while that file exists and does not say Hidden=true; nothing is kept in the preferences.
class LoginItem
{
public:
    LoginItem(const QString &identifier, const QString &name, const QString &executable);
    // The entry of this program, started from its current executable.
    static LoginItem forApplication(const InfoDictionary &info);

    QString filePath() const;
    bool isEnabled() const;
    // Writes the entry (atomically) or removes it. On failure `error` describes what went wrong.
    bool setEnabled(bool enabled, QString *error) const;

private:
    QString desktopEntry() const;

    QString m_identifier;
    QString m_name;
    QString m_executable;
};

// Switches launch at login; a failure is shown in an alert with the reason.
void toggleLaunchAtLogin(const LoginItem &item);

} // namespace gorvina
