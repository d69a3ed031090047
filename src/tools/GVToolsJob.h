#pragma once

#include "GVToolError.h"
#include "GVToolsModes.h"

#include <QList>
#include <QString>

#include <optional>

namespace gorvina {

// Copies of what the window hands to the processing queue, so later edits cannot change a run.
struct GVToolsJob
{
    GVToolsMode mode = GVToolsMode::FormatJSON;
    QString left;
    QString right;
    bool compact = false;
};

struct GVToolsResult
{
    GVToolsMode mode = GVToolsMode::FormatJSON;
    std::optional<GVToolError> error;
    QString formatted;           // the format result
    QList<qsizetype> leftLines;  // 0-based lines to mark removed on the left
    QList<qsizetype> rightLines; // and added on the right
    QString status;              // the status text on success
};

enum class GVToolsInputCheck {
    NothingToDo,
    TooLong,
    Ready,
};

// Whether a run is worth starting: format needs a left text, comparisons one non-empty side, and no
// side that the mode reads may exceed the input limit.
GVToolsInputCheck GVCheckToolsInput(GVToolsMode mode, QStringView left, QStringView right);

// Formats or compares; a pure function that may run on any thread.
GVToolsResult GVRunToolsJob(const GVToolsJob &job);

} // namespace gorvina
