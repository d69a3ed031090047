#pragma once

#include <QString>

#include <optional>

namespace gorvina {

// For the record's default below; every file of the program uses these literals anyway.
using namespace Qt::StringLiterals;

// The numbers are shown to nobody but are part of the record other code and tests match on.
enum class GVToolErrorCode {
    SizeLimit = 1,
    Comparison = 2,
    Syntax = 3,
};

// The error record of the JSON and text tools. A plain value, so a worker thread can hand it to the
// window by copy.
struct GVToolError
{
    QString domain = u"Gorvina"_s;
    GVToolErrorCode code = GVToolErrorCode::Syntax;
    QString description;
    std::optional<qsizetype> offset; // code-unit offset of a syntax fault
    std::optional<qsizetype> line;   // 1-based line of a syntax fault
    std::optional<int> side;         // 0 left, 1 right: the side of a comparison that failed

    friend bool operator==(const GVToolError &, const GVToolError &) = default;
};

} // namespace gorvina
