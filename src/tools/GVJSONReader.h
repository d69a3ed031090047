#pragma once

#include "GVJSONValue.h"
#include "GVToolError.h"

#include <QString>

#include <optional>

namespace gorvina {

// Inputs above this many UTF-8 bytes are refused before any parsing.
inline constexpr qsizetype GVJSONSizeLimit = 2 * 1024 * 1024;

// Reads a JSON text (any value at the top level). On failure returns none and, when asked, a size
// limit error or a syntax error with the offset, line and column of the first fault.
std::optional<GVJSONTree> GVParseJSON(const QString &text, GVToolError *error = nullptr);

} // namespace gorvina
