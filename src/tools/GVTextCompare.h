#pragma once

#include "GVChangeRecord.h"

#include <QList>
#include <QString>

#include <functional>

namespace gorvina {

// The middle of the texts (after the common head and tail) is compared with a longest common
// subsequence table when it has at most this many cells. A larger middle is cut at matching lines
// into pieces that each fit, compared one after the other; only a piece without any line found on
// both sides lists all its left lines as removed and then all its right lines as added.
inline constexpr qsizetype GVTextCompareCellBudget = 4'000'000;

// Compares two texts split at every line feed. Every left line appears once as equal or removed,
// every right line once as equal or added, in reading order; "equal" carries the left line.
// Texts are "  ", "− " or "+ " followed by the line.
QList<GVChangeRecord> GVCompareText(const QString &left, const QString &right);

// "  ", "− " or "+ ": what a record's text puts before the line.
QStringView GVChangeLinePrefix(GVChangeKind kind);

// The same comparison handing each line, without its prefix, to `visit` in the same order instead
// of building records; the view is a slice of `left` or `right`.
using GVLineVisitor = std::function<void(GVChangeKind kind, QStringView line)>;
void GVVisitTextComparison(const QString &left, const QString &right, const GVLineVisitor &visit);

// Zero-based line numbers, in the full texts, of removed left lines and added right lines.
struct GVTextChangeSummary
{
    QList<qsizetype> leftLines;
    QList<qsizetype> rightLines;

    friend bool operator==(const GVTextChangeSummary &, const GVTextChangeSummary &) = default;
};

GVTextChangeSummary GVSummarizeTextComparison(const QList<GVChangeRecord> &records);

// Builds the summary one line at a time, for callers that visit the comparison.
class GVTextSummaryBuilder
{
public:
    void add(GVChangeKind kind);
    const GVTextChangeSummary &summary() const { return m_summary; }

private:
    GVTextChangeSummary m_summary;
    qsizetype m_leftLine = 0;
    qsizetype m_rightLine = 0;
};

// The status line shown after a comparison: the counts, or that both sides are identical.
QString GVTextComparisonStatus(const GVTextChangeSummary &summary);

} // namespace gorvina
