/*
 * Computes longest common subsequence lengths for all pairs of line suffixes, one bit per cell.
 * The constructor first turns the right lines into match masks, then derives each row from the one
 * before with word arithmetic, and last stores running counts of set bits. Lookups then need one
 * masked word and one stored count, and change nothing. Callers ask fitsBudget first, since the
 * constructor does not check the size itself.
 */
#include "GVLineTable.h"

#include "GVTextCompare.h"

#include <algorithm>
#include <bit>

namespace gorvina {

bool GVLineTable::fitsBudget(size_t a, size_t b)
{
    // The first test keeps the quotient at 1 or more. With b = 1999 the quotient is 2000, so a may
    // be at most 1999.
    const auto budget = static_cast<size_t>(GVTextCompareCellBudget);
    return b + 1 <= budget && a + 1 <= budget / (b + 1);
}

GVLineTable::Words GVLineTable::matchMasks(const GVNumberedLines &lines,
                                           std::vector<qsizetype> &maskOfLine) const
{
    // Only lines found on both sides need a mask; one per right line could take (b / 64) * b words.
    Words masks;
    maskOfLine.assign(lines.leftKinds, -1);
    for (size_t t = 0; t < m_b; ++t) {
        const quint32 line = lines.right[m_b - 1 - t];
        if (line >= lines.leftKinds)
            continue;
        if (maskOfLine[line] < 0) {
            maskOfLine[line] = static_cast<qsizetype>(masks.size());
            masks.resize(masks.size() + m_words, 0);
        }
        // Offsets rather than pointers are kept in maskOfLine because resizing masks may move its
        // storage.
        masks[static_cast<size_t>(maskOfLine[line]) + t / 64] |= quint64(1) << (t % 64);
    }
    return masks;
}

GVLineTable::GVLineTable(const GVNumberedLines &lines)
    : m_a(lines.left.size()), m_b(lines.right.size()), m_words((m_b + 63) / 64), m_rows((m_a + 1) * m_words),
      m_onesBefore((m_a + 1) * m_words)
{
    std::vector<qsizetype> maskOfLine;
    const Words masks = matchMasks(lines, maskOfLine);
    // With no left lines nothing matches, so every bit is set and every length is 0.
    std::fill_n(m_rows.begin(), m_words, ~quint64(0));
    for (size_t k = 0; k < m_a; ++k) {
        const quint64 *previous = m_rows.data() + k * m_words;
        quint64 *row = m_rows.data() + (k + 1) * m_words;
        const quint32 line = lines.left[m_a - 1 - k];
        const qsizetype mask = maskOfLine[line];
        // A left line absent from the right side cannot lengthen any subsequence, so its row
        // equals the previous one.
        if (mask < 0) {
            std::copy_n(previous, m_words, row);
            continue;
        }
        const quint64 *match = masks.data() + mask;
        bool carry = false;
        bool borrow = false;
        // Low four bits as an example: v = 1111 and match = 0100 give sum 0011 and difference
        // 1011, so the new row is 1011 and the length grows at bit 2. The carry takes the addition
        // on into the next word.
        for (size_t w = 0; w < m_words; ++w) {
            const quint64 v = previous[w];
            const quint64 u = v & match[w];
            quint64 sum = 0;
            quint64 difference = 0;
            const bool carried = __builtin_add_overflow(v, u, &sum);
            carry = __builtin_add_overflow(sum, quint64(carry), &sum) || carried;
            const bool borrowed = __builtin_sub_overflow(v, u, &difference);
            borrow = __builtin_sub_overflow(difference, quint64(borrow), &difference) || borrowed;
            row[w] = sum | difference;
        }
    }
    for (size_t k = 0; k <= m_a; ++k) {
        quint32 ones = 0;
        for (size_t w = 0; w < m_words; ++w) {
            m_onesBefore[k * m_words + w] = ones;
            ones += static_cast<quint32>(std::popcount(m_rows[k * m_words + w]));
        }
    }
}

quint32 GVLineTable::at(size_t i, size_t j) const
{
    // Suffixes from i and j are the first a - i and b - j lines read backwards.
    const size_t row = (m_a - i) * m_words;
    const size_t cells = m_b - j;
    if (cells == 0)
        return 0;
    // For 70 cells this reads word 1 and its low 6 bits. A full word is taken unmasked, because
    // shifting a 64-bit value by 64 is undefined.
    const size_t word = (cells - 1) / 64;
    const size_t bits = cells - 64 * word;
    const quint64 low = bits == 64 ? m_rows[row + word] : m_rows[row + word] & ((quint64(1) << bits) - 1);
    const size_t ones = m_onesBefore[row + word] + static_cast<size_t>(std::popcount(low));
    return static_cast<quint32>(cells - ones);
}

} // namespace gorvina
