#include "AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace gorvina::AppPaths {

namespace {

// QStandardPaths already honours XDG_*_HOME and falls back to the ~/.config, ~/.local/share and
// ~/.cache defaults; it also follows its test mode, which keeps tests out of the real home.
QString location(QStandardPaths::StandardLocation kind)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(kind));
}

} // namespace

QString preferencesFile()
{
    return location(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Gorvina/Gorvina.conf");
}

QString applicationSupportDirectory()
{
    return location(QStandardPaths::GenericDataLocation);
}

QString cachesDirectory()
{
    return location(QStandardPaths::GenericCacheLocation) + QStringLiteral("/Gorvina");
}

QString autostartDirectory()
{
    return location(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

} // namespace gorvina::AppPaths
