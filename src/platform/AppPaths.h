#pragma once

#include <QString>

namespace gorvina::AppPaths {

// $XDG_CONFIG_HOME/Gorvina/Gorvina.conf. Its folder is made private first (created 0700, narrowed
// when broader); when it is a link to a folder that is not the user's alone, that is said on
// standard error and the answer is empty: the settings then last until quit.
QString preferencesFile();
// $XDG_DATA_HOME: the parent of the clipboard support folder.
QString applicationSupportDirectory();
// $XDG_CACHE_HOME/Gorvina, made private like the settings folder; empty when it is refused.
QString cachesDirectory();
// $XDG_CONFIG_HOME/autostart
QString autostartDirectory();

} // namespace gorvina::AppPaths
