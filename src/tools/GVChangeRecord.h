#pragma once

#include <QString>

namespace gorvina {

enum class GVChangeKind {
    Equal,
    Remove,
    Add,
};

// One line of a comparison result: a difference of the JSON comparison, or a line of the text
// comparison, with the display text already built.
struct GVChangeRecord
{
    GVChangeKind kind;
    QString text;

    friend bool operator==(const GVChangeRecord &, const GVChangeRecord &) = default;
};

} // namespace gorvina
