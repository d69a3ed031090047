#pragma once

#include <QtGlobal>

#include <optional>

namespace gorvina {

// Number text already checked against the JSON grammar, as UTF-16 code units.
std::optional<qint64> GVJSONParseInteger(const char16_t *begin, const char16_t *end);
// Correctly rounded; values too small for a double become zero, values too large give none.
std::optional<double> GVJSONParseDouble(const char16_t *begin, const char16_t *end);

} // namespace gorvina
