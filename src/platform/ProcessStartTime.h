#pragma once

#include <QtGlobal>

namespace gorvina {

// When a process started, in clock ticks after boot (the 22nd field of /proc/<pid>/stat): with its
// identifier it names one process for good, where the identifier alone is handed out again once
// the process has ended. 0 when there is no such process or it cannot be read.
quint64 processStartTime(qint64 processIdentifier);

} // namespace gorvina
