/*
 * Searches, counts and measures UTF-16 text in blocks of eight code units. With SSE2, the searches
 * build a mask of matching units per block and turn its lowest set bit into a pointer; a plain
 * loop then handles the fewer than eight units left over. Without SSE2 the plain loops do all the
 * work, so both paths must accept exactly the same characters. The functions keep no state between
 * calls.
 */
#include "GVTextScan.h"

#include <QChar>

#include <array>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gorvina {

namespace {

bool isStringSpecial(char16_t c)
{
    return c < 0x20 || c == u'"' || c == u'\\' || QChar::isSurrogate(c);
}

// Printable ASCII that is written as it is.
constexpr std::array<bool, 128> plainASCII = [] {
    std::array<bool, 128> table{};
    // 0x7F counts as plain here, as it does in the SSE2 test of GVFindNonPlainASCII.
    for (size_t c = 0x20; c < 0x80; ++c)
        table[c] = c != '"' && c != '\\' && c != '/';
    return table;
}();

constexpr qsizetype lanes = 8;

#ifdef __SSE2__

__m128i load(const char16_t *p)
{
    // The unaligned load is needed because a scan may start at any code unit.
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

__m128i splat(char16_t c)
{
    return _mm_set1_epi16(static_cast<short>(c));
}

// Units at or below `limit`, compared without sign.
__m128i atMost(__m128i units, char16_t limit)
{
    // Saturating subtraction leaves 0 exactly for units up to the limit: with limit 0x1F, 0x1F
    // gives 0 and 0x20 gives 1. The signed comparisons of SSE2 would take units from 0x8000 on as
    // negative.
    return _mm_cmpeq_epi16(_mm_subs_epu16(units, splat(limit)), _mm_setzero_si128());
}

__m128i ascii(__m128i units)
{
    return _mm_cmpeq_epi16(_mm_and_si128(units, splat(0xFF80)), _mm_setzero_si128());
}

// The first unit of the block that the mask marks, or null when it marks none.
const char16_t *firstMarked(const char16_t *block, __m128i mask)
{
    // The byte mask has two bits per unit, so a match in unit 3 sets bits 6 and 7, and 6 / 2 gives
    // 3 again.
    const int bits = _mm_movemask_epi8(mask);
    return bits == 0 ? nullptr : block + std::countr_zero(static_cast<unsigned>(bits)) / 2;
}

bool all(__m128i mask)
{
    return _mm_movemask_epi8(mask) == 0xFFFF;
}
#endif

} // namespace

const char16_t *GVFindStringSpecial(const char16_t *p, const char16_t *end)
{
#ifdef __SSE2__
    // A block is loaded only when eight units remain, so nothing past the end is read.
    for (; end - p >= lanes; p += lanes) {
        const __m128i units = load(p);
        // The top five bits are the same for all surrogates, 0xD800 to 0xDFFF; 0xDC00 masked with
        // 0xF800 gives 0xD800.
        const __m128i surrogate = _mm_cmpeq_epi16(_mm_and_si128(units, splat(0xF800)), splat(0xD800));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, splat(u'"')), _mm_cmpeq_epi16(units, splat(u'\\'))),
            _mm_or_si128(atMost(units, 0x1F), surrogate));
        if (const char16_t *found = firstMarked(p, special))
            return found;
    }
#endif
    while (p < end && !isStringSpecial(*p))
        ++p;
    return p;
}

const char16_t *GVFindNonPlainASCII(const char16_t *p, const char16_t *end)
{
#ifdef __SSE2__
    for (; end - p >= lanes; p += lanes) {
        const __m128i units = load(p);
        const __m128i quoted = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, splat(u'"')), _mm_cmpeq_epi16(units, splat(u'\\'))),
            _mm_cmpeq_epi16(units, splat(u'/')));
        // SSE2 has no plain bitwise not, so and-not with all ones inverts the ASCII mask.
        const __m128i special = _mm_or_si128(_mm_andnot_si128(ascii(units), _mm_set1_epi8(-1)),
                                             _mm_or_si128(atMost(units, 0x1F), quoted));
        if (const char16_t *found = firstMarked(p, special))
            return found;
    }
#endif
    // The range test must come first, as the table has only 128 entries.
    while (p < end && *p < 0x80 && plainASCII[*p])
        ++p;
    return p;
}

const char16_t *GVFindLineFeed(const char16_t *p, const char16_t *end)
{
#ifdef __SSE2__
    for (; end - p >= lanes; p += lanes) {
        if (const char16_t *found = firstMarked(p, _mm_cmpeq_epi16(load(p), splat(u'\n'))))
            return found;
    }
#endif
    while (p < end && *p != u'\n')
        ++p;
    return p;
}

qsizetype GVCountLineFeeds(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    qsizetype count = 0;
#ifdef __SSE2__
    // Each lane counts its own line feeds (a match is -1, so subtracting adds one) and is emptied
    // into the total before it could overflow.
    constexpr qsizetype blocksPerFlush = 32767;
    while (end - p >= lanes) {
        __m128i lanesCount = _mm_setzero_si128();
        for (qsizetype block = 0; block < blocksPerFlush && end - p >= lanes; ++block, p += lanes)
            lanesCount = _mm_sub_epi16(lanesCount, _mm_cmpeq_epi16(load(p), splat(u'\n')));
        // The aligned store below requires a 16-byte boundary.
        alignas(16) std::array<quint16, lanes> counts{};
        _mm_store_si128(reinterpret_cast<__m128i *>(counts.data()), lanesCount);
        for (const quint16 lane : counts)
            count += lane;
    }
#endif
    for (; p < end; ++p)
        count += *p == u'\n' ? 1 : 0;
    return count;
}

qsizetype GVUTF8Length(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    qsizetype bytes = 0;
    while (p < end) {
        // A block that is not pure ASCII is counted unit by unit, and the next block gets the fast
        // test again.
        const char16_t *block = end - p > lanes ? p + lanes : end;
#ifdef __SSE2__
        if (block - p == lanes && all(ascii(load(p)))) {
            bytes += lanes;
            p = block;
            continue;
        }
#endif
        while (p < block) {
            const char16_t c = *p++;
            if (c < 0x80) {
                bytes += 1;
            } else if (c < 0x800) {
                bytes += 2;
            } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
                // The low surrogate is looked for up to the end of the text, not of the block, so
                // a pair lying across two blocks still counts as four bytes. The next block then
                // starts one unit later.
                bytes += 4;
                ++p;
            } else {
                bytes += 3;
            }
        }
    }
    return bytes;
}

} // namespace gorvina
