#pragma once

#include "CaptureMark.h"

#include <optional>

namespace gorvina {

// A stack of whole mark lists. Only the top list is held whole; every list below it is held as the
// stretch in which it differs from the list above, so thousands of steps over many marks cost memory
// for what changed, not for every mark in every step.
class CaptureMarkStack
{
public:
    void push(const CaptureMarks &marks);
    std::optional<CaptureMarks> pop();
    void clear();
    qsizetype size() const;
    bool isEmpty() const;

private:
    struct Difference
    {
        qsizetype prefix = 0;
        qsizetype suffix = 0;
        CaptureMarks middle;
    };

    std::optional<CaptureMarks> m_top;
    QList<Difference> m_below;
};

// Undo and redo as snapshots of the whole mark list: every change the user makes records the list as
// it was before, and that empties the redo side.
class CaptureMarkHistory
{
public:
    void record(const CaptureMarks &before);
    // The list to show after stepping back or forward from the current one; none at either end.
    std::optional<CaptureMarks> undo(const CaptureMarks &current);
    std::optional<CaptureMarks> redo(const CaptureMarks &current);
    void clear();

    qsizetype undoCount() const;
    qsizetype redoCount() const;

private:
    CaptureMarkStack m_undo;
    CaptureMarkStack m_redo;
};

} // namespace gorvina
