/*
 * Picks the matching lines at which a big section is cut. A search counts each line number on both
 * sides, tries the lines that are unique on both, thins them to a run that rises on both sides,
 * and falls back to the rarest shared line if there is none. The count tables are members reused
 * between searches, so they must be all zero when a search starts and one object cannot serve two
 * searches at once.
 */
#include "GVLineAnchors.h"

#include <algorithm>
#include <limits>

namespace gorvina {

namespace {

// The longest run of anchors, taken in left order, whose right positions increase too.
std::vector<GVLineAnchor> longestIncreasing(const std::vector<GVLineAnchor> &candidates)
{
    constexpr size_t none = std::numeric_limits<size_t>::max();
    std::vector<size_t> tails; // tails[k]: the candidate ending the best run of length k + 1 so far
    std::vector<size_t> previous(candidates.size(), none);
    for (size_t c = 0; c < candidates.size(); ++c) {
        // Mostly the lines keep their order, and the run just grows.
        if (!tails.empty() && candidates[tails.back()].right < candidates[c].right) {
            previous[c] = tails.back();
            tails.push_back(c);
            continue;
        }
        // The right positions of the tails increase with k, which allows a binary search. For
        // rights 5, 2, 7 the 2 replaces the 5 as the best end of length 1, and 7 then extends it
        // to the run 2, 7.
        const auto place = std::lower_bound(
            tails.begin(), tails.end(), candidates[c].right,
            [&candidates](size_t tail, size_t right) { return candidates[tail].right < right; });
        // Links to the best run that is one shorter, so the run can be recovered later even if
        // that tail is replaced.
        if (place != tails.begin())
            previous[c] = *(place - 1);
        if (place == tails.end())
            tails.push_back(c);
        else
            *place = c;
    }
    std::vector<GVLineAnchor> run(tails.size());
    size_t c = tails.empty() ? none : tails.back();
    // The links lead backwards, so the run is filled from its end.
    for (size_t k = run.size(); k > 0; --k, c = previous[c])
        run[k - 1] = candidates[c];
    return run;
}

} // namespace

GVLineAnchors::GVLineAnchors(quint32 kinds) : m_leftCount(kinds), m_rightCount(kinds), m_rightAt(kinds) {}

std::vector<GVLineAnchor> GVLineAnchors::find(std::span<const quint32> left, std::span<const quint32> right)
{
    // Line numbers index the tables directly and must be below kinds.
    for (const quint32 line : left)
        ++m_leftCount[line];
    for (size_t j = 0; j < right.size(); ++j) {
        ++m_rightCount[right[j]];
        m_rightAt[right[j]] = j;
    }
    std::vector<GVLineAnchor> anchors = longestIncreasing(uniqueAnchors(left));
    if (anchors.empty())
        anchors = rarestLine(left, right);
    // Clearing just the lines of this section keeps the cost tied to its size, not to the number
    // of kinds.
    for (const quint32 line : left)
        m_leftCount[line] = 0;
    for (const quint32 line : right)
        m_rightCount[line] = 0;
    return anchors;
}

std::vector<GVLineAnchor> GVLineAnchors::uniqueAnchors(std::span<const quint32> left) const
{
    std::vector<GVLineAnchor> candidates;
    for (size_t i = 0; i < left.size(); ++i) {
        const quint32 line = left[i];
        // m_rightAt keeps the last position seen, which is the exact one only because the count is
        // 1.
        if (m_leftCount[line] == 1 && m_rightCount[line] == 1)
            candidates.push_back(GVLineAnchor{i, m_rightAt[line]});
    }
    return candidates;
}

std::vector<GVLineAnchor> GVLineAnchors::rarestLine(std::span<const quint32> left,
                                                    std::span<const quint32> right) const
{
    constexpr quint32 none = std::numeric_limits<quint32>::max();
    quint32 rarest = none;
    quint64 fewest = std::numeric_limits<quint64>::max();
    for (const quint32 line : left) {
        const quint64 occurrences = quint64(m_leftCount[line]) + m_rightCount[line];
        // On a tie the line that comes first on the left wins.
        if (m_rightCount[line] > 0 && occurrences < fewest) {
            rarest = line;
            fewest = occurrences;
        }
    }
    std::vector<GVLineAnchor> anchors;
    if (rarest == none)
        return anchors;
    // j only moves forward, so the k-th occurrence on the left meets the k-th on the right, and
    // surplus occurrences on either side stay unpaired.
    size_t j = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        if (left[i] != rarest)
            continue;
        while (j < right.size() && right[j] != rarest)
            ++j;
        if (j == right.size())
            break;
        anchors.push_back(GVLineAnchor{i, j++});
    }
    return anchors;
}

} // namespace gorvina
