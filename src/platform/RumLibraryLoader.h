#pragma once

#include "RumEntryPoints.h"

#include <QString>

#include <optional>

namespace gorvina {

// Loads the reporting library when it is installed. It stays loaded for the rest of the process:
// its crash handlers must outlive every caller.
class RumLibraryLoader
{
public:
    RumLibraryLoader() = delete;

    static QString defaultFileName()
    {
        using namespace Qt::StringLiterals;
        return u"libalibabacloud_rum.so"_s;
    }

    // None when the library cannot be opened or lacks one of the functions (one log line then).
    static std::optional<RumEntryPoints> load(const QString &fileName = defaultFileName());
};

} // namespace gorvina
