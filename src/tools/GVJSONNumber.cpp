#include "GVJSONNumber.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace gorvina {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The decimal digits of a checked number: mantissa digits without the point, and the exponent.
struct DecimalParts
{
    bool negative = false;
    quint64 mantissa = 0;
    int significantDigits = 0; // digits after leading zeros; counting stops being exact past 19
    qint64 exponent = 0;       // power of ten applying to the mantissa as read
    qint64 magnitude = 0;      // power of ten of the leading significant digit, plus one
};

DecimalParts decimalParts(const char16_t *p, const char16_t *end)
{
    DecimalParts parts;
    if (*p == u'-') {
        parts.negative = true;
        ++p;
    }
    const char16_t *integerStart = p;
    qint64 integerDigits = 0;
    qint64 dropped = 0; // significant digits beyond what the mantissa can hold
    auto takeDigit = [&](char16_t c) {
        if (parts.significantDigits == 0 && c == u'0')
            return;
        if (parts.significantDigits < 19) {
            parts.mantissa = parts.mantissa * 10 + static_cast<quint64>(c - u'0');
            ++parts.significantDigits;
        } else {
            ++dropped;
        }
    };
    for (; p < end && isDigit(*p); ++p) {
        takeDigit(*p);
        ++integerDigits;
    }
    qint64 fractionDigits = 0;
    qint64 leadingFractionZeros = 0;
    if (p < end && *p == u'.') {
        for (++p; p < end && isDigit(*p); ++p) {
            if (parts.significantDigits == 0 && *p == u'0')
                ++leadingFractionZeros;
            takeDigit(*p);
            ++fractionDigits;
        }
    }
    qint64 exponent = 0;
    if (p < end && (*p == u'e' || *p == u'E')) {
        ++p;
        const bool negativeExponent = p < end && *p == u'-';
        if (p < end && (*p == u'-' || *p == u'+'))
            ++p;
        // Saturate: anything this far out is zero or infinity either way.
        for (; p < end && isDigit(*p); ++p)
            exponent = std::min<qint64>(exponent * 10 + (*p - u'0'), 1'000'000'000);
        if (negativeExponent)
            exponent = -exponent;
    }
    // JSON allows a leading zero only as the whole integer part.
    const qint64 significantIntegerDigits = *integerStart == u'0' ? 0 : integerDigits;
    parts.exponent = exponent - fractionDigits + dropped;
    parts.magnitude =
        (significantIntegerDigits > 0 ? significantIntegerDigits : -leadingFractionZeros) + exponent;
    return parts;
}

// Both operands exact in a double, so one multiplication or division rounds correctly.
std::optional<double> exactlyRepresented(const DecimalParts &parts)
{
    static constexpr std::array<double, 23> powers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (parts.significantDigits > 15 || parts.exponent < -22 || parts.exponent > 22)
        return std::nullopt;
    double value = static_cast<double>(parts.mantissa);
    if (parts.exponent >= 0)
        value *= powers[static_cast<size_t>(parts.exponent)];
    else
        value /= powers[static_cast<size_t>(-parts.exponent)];
    return parts.negative ? -value : value;
}

} // namespace

std::optional<qint64> GVJSONParseInteger(const char16_t *begin, const char16_t *end)
{
    const bool negative = *begin == u'-';
    const char16_t *p = negative ? begin + 1 : begin;
    if (end - p > 19)
        return std::nullopt;
    quint64 value = 0;
    for (; p < end; ++p)
        value = value * 10 + static_cast<quint64>(*p - u'0');
    // 19 digits always fit in 64 unsigned bits; the sign decides the last admissible value.
    const quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (value > limit)
        return std::nullopt;
    return negative ? static_cast<qint64>(0 - value) : static_cast<qint64>(value);
}

std::optional<double> GVJSONParseDouble(const char16_t *begin, const char16_t *end)
{
    const DecimalParts parts = decimalParts(begin, end);
    if (parts.significantDigits == 0)
        return parts.negative ? -0.0 : 0.0;
    if (const std::optional<double> fast = exactlyRepresented(parts))
        return fast;
    std::string ascii(static_cast<size_t>(end - begin), '\0');
    for (size_t i = 0; i < ascii.size(); ++i)
        ascii[i] = static_cast<char>(begin[i]);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec == std::errc::result_out_of_range) {
        if (parts.magnitude > 0)
            return std::nullopt;
        return parts.negative ? -0.0 : 0.0;
    }
    return value;
}

} // namespace gorvina
