#pragma once

#include <QString>

namespace gorvina::AppPaths {

// $XDG_CONFIG_HOME/Gorvina/Gorvina.conf
QString preferencesFile();
// $XDG_DATA_HOME: the parent of the clipboard support folder.
QString applicationSupportDirectory();
// $XDG_CACHE_HOME/Gorvina
QString cachesDirectory();
// $XDG_CONFIG_HOME/autostart
QString autostartDirectory();

} // namespace gorvina::AppPaths
