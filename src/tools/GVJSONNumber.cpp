#include "GVJSONNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace gorvina {

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The decimal digits of any checked number: mantissa digits without the point, and the exponent.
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
std::optional<double> exactlyRepresented(const GVJSONDecimal &decimal)
{
    static constexpr std::array<double, 23> powers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr quint64 exactIntegers = quint64(1) << 53;
    if (decimal.digits > 19 || decimal.mantissa > exactIntegers || decimal.exponent < -22 ||
        decimal.exponent > 22)
        return std::nullopt;
    double value = static_cast<double>(decimal.mantissa);
    if (decimal.exponent >= 0)
        value *= powers[static_cast<size_t>(decimal.exponent)];
    else
        value /= powers[static_cast<size_t>(-decimal.exponent)];
    return decimal.negative ? -value : value;
}

} // namespace

std::optional<qint64> GVJSONIntegerValue(const GVJSONDecimal &decimal)
{
    if (decimal.digits > 19)
        return std::nullopt;
    // 19 digits always fit in 64 unsigned bits; the sign decides the last admissible value.
    const quint64 limit =
        static_cast<quint64>(std::numeric_limits<qint64>::max()) + (decimal.negative ? 1 : 0);
    if (decimal.mantissa > limit)
        return std::nullopt;
    return decimal.negative ? static_cast<qint64>(0 - decimal.mantissa)
                            : static_cast<qint64>(decimal.mantissa);
}

std::optional<double> GVJSONDoubleValue(const GVJSONDecimal &decimal, const char16_t *begin,
                                        const char16_t *end)
{
    if (const std::optional<double> fast = exactlyRepresented(decimal))
        return fast;
    const DecimalParts parts = decimalParts(begin, end);
    if (parts.significantDigits == 0)
        return parts.negative ? -0.0 : 0.0;
    // Narrowed for std::from_chars; only numbers of more than 64 characters pay for an allocation.
    const auto length = static_cast<size_t>(end - begin);
    std::array<char, 64> local{};
    std::string longText;
    char *ascii = local.data();
    if (length > local.size()) {
        longText.resize(length);
        ascii = longText.data();
    }
    std::transform(begin, end, ascii, [](char16_t c) { return static_cast<char>(c); });
    double value = 0;
    const auto [ptr, ec] = std::from_chars(ascii, ascii + length, value);
    if (ec == std::errc::result_out_of_range) {
        if (parts.magnitude > 0)
            return std::nullopt;
        return parts.negative ? -0.0 : 0.0;
    }
    return value;
}

char *GVJSONShortestText(const char16_t *text, const char16_t *end, bool scientific, char *out)
{
    const bool negative = *text == u'-';
    const char16_t *p = negative ? text + 1 : text;
    // The significant digits, copied as they stand, and the power of ten of the first one. The
    // integer part is a lone zero or starts with a significant digit.
    std::array<char, 24> digits{};
    int count = 0;
    qint64 exponent = -1;
    auto take = [&](const char16_t *from, const char16_t *to) {
        if (to - from > static_cast<qsizetype>(digits.size()) - count)
            return false;
        for (; from < to; ++from)
            digits[static_cast<size_t>(count++)] = static_cast<char>(*from);
        return true;
    };
    const char16_t *integer = p;
    while (p < end && isDigit(*p))
        ++p;
    if (*integer != u'0') {
        exponent += p - integer;
        if (!take(integer, p))
            return nullptr;
    }
    if (p < end && *p == u'.') {
        const char16_t *fraction = ++p;
        while (p < end && isDigit(*p))
            ++p;
        if (count == 0) {
            for (; fraction < p && *fraction == u'0'; ++fraction)
                --exponent;
        }
        if (!take(fraction, p))
            return nullptr;
    }
    while (count > 0 && digits[static_cast<size_t>(count - 1)] == '0')
        --count;
    if (p < end && (*p == u'e' || *p == u'E')) {
        ++p;
        const bool negativeExponent = *p == u'-';
        if (*p == u'-' || *p == u'+')
            ++p;
        qint64 written = 0;
        for (; p < end && isDigit(*p); ++p)
            written = std::min<qint64>(written * 10 + (*p - u'0'), 1'000'000'000);
        exponent += negativeExponent ? -written : written;
    }
    // Up to 15 significant digits, the decimal read is the only one that short inside the interval
    // that rounds to its double, so it is the shortest form. Subnormals have wider intervals.
    if (count == 0 || count > 15 || exponent < -307 || exponent > 308)
        return nullptr;
    const char *first = digits.data();
    const char *last = first + count;

    if (negative)
        *out++ = '-';
    auto put = [&out](const char *from, const char *to) {
        while (from < to)
            *out++ = *from++;
    };
    auto zeros = [&out](int n) {
        for (; n > 0; --n)
            *out++ = '0';
    };
    const auto e = static_cast<int>(exponent);
    const int fixedLength = e >= 0 ? (count <= e + 1 ? e + 1 : count + 1) : count + 1 - e;
    const int scientificLength = count + (count > 1 ? 1 : 0) + 2 + (std::abs(e) >= 100 ? 3 : 2);
    // std::to_chars takes the fixed form when it is no longer than the scientific one.
    if (!scientific && fixedLength <= scientificLength) {
        if (e < 0) {
            *out++ = '0';
            *out++ = '.';
            zeros(-e - 1);
            put(first, last);
        } else if (count <= e + 1) {
            put(first, last);
            zeros(e + 1 - count);
        } else {
            put(first, first + e + 1);
            *out++ = '.';
            put(first + e + 1, last);
        }
        return out;
    }
    *out++ = *first;
    if (count > 1) {
        *out++ = '.';
        put(first + 1, last);
    }
    *out++ = 'e';
    *out++ = e < 0 ? '-' : '+';
    const int magnitude = std::abs(e);
    if (magnitude >= 100)
        *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

} // namespace gorvina
