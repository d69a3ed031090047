/*
 * Checks the inputs of a run, then formats the left text or compares both sides and packs the
 * outcome into one result. Formatting returns early with a text or an error. Both comparisons
 * share the tail, which takes line marks and status from one summary; a failed JSON comparison
 * returns before it.
 */
#include "GVToolsJob.h"

#include "GVJSONCompare.h"
#include "GVJSONWriter.h"
#include "GVTextCompare.h"

namespace gorvina {

namespace {

GVTextChangeSummary compareLines(const QString &left, const QString &right)
{
    // Visiting skips building a display text per line, which matters for 20,000-line inputs.
    GVTextSummaryBuilder builder;
    GVVisitTextComparison(left, right, [&builder](GVChangeKind kind, QStringView) { builder.add(kind); });
    return builder.summary();
}

} // namespace

GVToolsInputCheck GVCheckToolsInput(GVToolsMode mode, QStringView left, QStringView right)
{
    const bool format = mode == GVToolsMode::FormatJSON;
    if (left.isEmpty() && (format || right.isEmpty()))
        return GVToolsInputCheck::NothingToDo;
    // A side of exactly 500,000 code units still passes. Formatting ignores the right side,
    // however long it is.
    if (left.size() > GVToolsInputLimit || (!format && right.size() > GVToolsInputLimit))
        return GVToolsInputCheck::TooLong;
    return GVToolsInputCheck::Ready;
}

GVToolsResult GVRunToolsJob(const GVToolsJob &job)
{
    GVToolsResult result;
    result.mode = job.mode;
    GVToolError error;
    GVTextChangeSummary summary;
    switch (job.mode) {
    case GVToolsMode::FormatJSON:
        if (std::optional<QString> formatted = GVFormatJSON(job.left, job.compact, &error)) {
            result.formatted = *std::move(formatted);
            result.status = GVToolsStatus::formatted();
        } else {
            result.error = error;
        }
        return result;
    case GVToolsMode::CompareJSON: {
        const auto differences = GVCompareJSON(job.left, job.right, &error);
        if (!differences) {
            result.error = error;
            return result;
        }
        // With no JSON differences the summary stays empty, so the status calls both sides
        // identical even where the texts differ. Otherwise the marks come from the plain line
        // comparison, so lines that differ in spacing alone are marked too.
        if (!differences->isEmpty())
            summary = compareLines(job.left, job.right);
        break;
    }
    case GVToolsMode::CompareText:
        summary = compareLines(job.left, job.right);
        break;
    }
    result.leftLines = summary.leftLines;
    result.rightLines = summary.rightLines;
    result.status = GVTextComparisonStatus(summary);
    return result;
}

} // namespace gorvina
