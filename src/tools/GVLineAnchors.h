#pragma once

#include <QtGlobal>

#include <span>
#include <vector>

namespace gorvina {

// A left line and a right line that match, given by their positions in the section compared.
struct GVLineAnchor
{
    size_t left;
    size_t right;
};

// Where a section too large for one comparison table can be cut: matching lines, in increasing
// order on both sides, so that the pieces between them are compared one by one. Lines found once on
// each side are preferred and the longest run of them in the same order is taken (as patience
// diff does); without such lines, the line found on both sides the fewest times is paired
// occurrence by occurrence. No anchors means no line is found on both sides.
class GVLineAnchors
{
public:
    // Lines are numbered below `kinds`.
    explicit GVLineAnchors(quint32 kinds);

    std::vector<GVLineAnchor> find(std::span<const quint32> left, std::span<const quint32> right);

private:
    std::vector<GVLineAnchor> uniqueAnchors(std::span<const quint32> left) const;
    std::vector<GVLineAnchor> rarestLine(std::span<const quint32> left, std::span<const quint32> right) const;

    // Per line number, over the section being cut; cleared again after each search.
    std::vector<quint32> m_leftCount;
    std::vector<quint32> m_rightCount;
    std::vector<size_t> m_rightAt;
};

} // namespace gorvina
