#pragma once

#include <QString>

namespace gorvina {

struct InfoDictionary;

// Launch at login, kept by the desktop through the platform's autostart service (an XDG autostart
// entry "<identifier>.desktop"); nothing is kept in the preferences.
class LoginItem
{
public:
    LoginItem(const QString &identifier, const QString &name, const QString &executable);
    // The entry of this program, started from its current executable.
    static LoginItem forApplication(const InfoDictionary &info);

    QString filePath() const;
    bool isEnabled() const;
    // Adds or removes the entry. On failure `error` describes what went wrong.
    bool setEnabled(bool enabled, QString *error) const;

private:
    QString m_identifier;
    QString m_name;
    QString m_executable;
};

// Switches launch at login; a failure is shown in an alert with the reason.
void toggleLaunchAtLogin(const LoginItem &item);

} // namespace gorvina
