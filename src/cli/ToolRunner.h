#pragma once

#include <QStringList>

namespace gorvina {

// Exit statuses: 0 success or identical inputs, 1 differences found, 2 an error (told on stderr).
int runGorvinaTool(const QStringList &arguments);

} // namespace gorvina
