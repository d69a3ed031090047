#pragma once

#include <QtGlobal>

#include <vector>

namespace gorvina {

// The lines of the two sides of a comparison as small integers, equal exactly when the lines are
// equal, so lines are matched without comparing strings again. Left lines are numbered first:
// numbers from `leftKinds` on occur on the right only.
struct GVNumberedLines
{
    std::vector<quint32> left;
    std::vector<quint32> right;
    quint32 leftKinds = 0;
};

// T[i][j], the length of the longest common subsequence of the lines from i and from j on, for every
// i and j. Neighbouring entries of a row differ by 0 or 1, so each row is kept as one bit per cell
// and filled 64 cells at a time (the bit-parallel LCS of Allison and Dix, Hyyrö), over the lines read
// backwards so that suffixes become prefixes. The values, and so the alignment, are exactly those of
// the full table of counters; the cell budget still decides whether there is one.
class GVLineTable
{
public:
    // Tested this way round so the product is never formed when it could overflow.
    static bool fitsBudget(size_t a, size_t b);

    explicit GVLineTable(const GVNumberedLines &lines);

    quint32 at(size_t i, size_t j) const;

private:
    using Words = std::vector<quint64>;

    Words matchMasks(const GVNumberedLines &lines, std::vector<qsizetype> &maskOfLine) const;

    size_t m_a;
    size_t m_b;
    size_t m_words;
    // Row k (the first k left lines read backwards): bit t is clear where the LCS against the first
    // t + 1 right lines read backwards grows by one.
    Words m_rows;
    // Set bits of each row before each of its words, so a lookup costs the same on any shape of
    // table (one left line against two million right lines included).
    std::vector<quint32> m_onesBefore;
};

} // namespace gorvina
