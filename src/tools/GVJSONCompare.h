#pragma once

#include "GVChangeRecord.h"
#include "GVJSONValue.h"
#include "GVToolError.h"

#include <QList>
#include <QString>

#include <optional>

namespace gorvina {

// Whether two JSON texts hold the same data, ignoring key order and layout. Each difference is a
// removal ("− path = old") and/or an addition ("+ path = new"), paths being JSON Pointers. When a
// side does not parse, returns none and a comparison error naming that side (the right side is not
// read when the left one fails).
std::optional<QList<GVChangeRecord>> GVCompareJSON(const QString &left, const QString &right,
                                                   GVToolError *error = nullptr);

// Appends the differences between two values (either may be missing) found below a JSON Pointer path.
void GVJSONDiff(const std::optional<GVJSONValue> &left, const std::optional<GVJSONValue> &right,
                const QString &path, QList<GVChangeRecord> &out);

} // namespace gorvina
