#pragma once

#include <QtGlobal>

#include <optional>

namespace gorvina {

// A number as the checker read it: its digits without the point, exact while there are at most 19
// of them (leading zeros included), and the power of ten that applies to them.
struct GVJSONDecimal
{
    bool negative = false;
    qint64 digits = 0;
    quint64 mantissa = 0;
    qint64 exponent = 0; // saturated far beyond the range of a double
};

std::optional<qint64> GVJSONIntegerValue(const GVJSONDecimal &decimal);
// Correctly rounded; values too small for a double become zero, values too large give none. The
// number's text, already checked against the JSON grammar, is read again only for long or extreme
// numbers.
std::optional<double> GVJSONDoubleValue(const GVJSONDecimal &decimal, const char16_t *begin,
                                        const char16_t *end);
// Writes the double read from the number text at `text` as std::to_chars writes it, the shortest
// form in fixed or, when shorter or asked for, scientific notation, and returns the end; at most
// 24 characters. Returns null when the digits alone cannot tell (more than 15 significant ones, zero,
// or a subnormal), so the caller formats the double itself.
char *GVJSONShortestText(const char16_t *text, const char16_t *end, bool scientific, char *out);

} // namespace gorvina
