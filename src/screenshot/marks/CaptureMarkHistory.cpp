/*
 * Keeps undo and redo as two stacks of mark lists and passes the current list to the opposite
 * stack on each step. A stack can rebuild a lower list only from the one directly above it, so
 * lists come back strictly from the top, one pop at a time.
 */
#include "CaptureMarkHistory.h"

#include <algorithm>

namespace gorvina {

void CaptureMarkStack::push(const CaptureMarks &marks)
{
    if (m_top) {
        const CaptureMarks &older = *m_top;
        const qsizetype shorter = std::min(older.size(), marks.size());
        Difference difference;
        while (difference.prefix < shorter && older.at(difference.prefix) == marks.at(difference.prefix))
            ++difference.prefix;
        // The suffix may not reach into the prefix, or one mark would count twice. Going from [A,
        // A] to [A] gives prefix 1, suffix 0 and middle [A].
        while (difference.suffix < shorter - difference.prefix &&
               older.at(older.size() - 1 - difference.suffix) ==
                   marks.at(marks.size() - 1 - difference.suffix))
            ++difference.suffix;
        difference.middle =
            older.mid(difference.prefix, older.size() - difference.prefix - difference.suffix);
        m_below.append(std::move(difference));
    }
    m_top = marks;
}

std::optional<CaptureMarks> CaptureMarkStack::pop()
{
    std::optional<CaptureMarks> top = std::move(m_top);
    m_top.reset();
    if (top && !m_below.isEmpty()) {
        // The popped list supplies the shared ends, so it must still be whole here. With [A, X, C]
        // on top, prefix 1, suffix 1 and middle [B] restore [A, B, C].
        const Difference difference = m_below.takeLast();
        CaptureMarks below = top->first(difference.prefix);
        below.append(difference.middle);
        below.append(top->last(difference.suffix));
        m_top = std::move(below);
    }
    return top;
}

void CaptureMarkStack::clear()
{
    m_top.reset();
    m_below.clear();
}

qsizetype CaptureMarkStack::size() const
{
    return m_top ? m_below.size() + 1 : 0;
}

bool CaptureMarkStack::isEmpty() const
{
    return !m_top;
}

void CaptureMarkHistory::record(const CaptureMarks &before)
{
    m_undo.push(before);
    m_redo.clear();
}

std::optional<CaptureMarks> CaptureMarkHistory::undo(const CaptureMarks &current)
{
    std::optional<CaptureMarks> previous = m_undo.pop();
    // With nothing to step back to, current isn't pushed, so redo gains no entry.
    if (previous)
        m_redo.push(current);
    return previous;
}

std::optional<CaptureMarks> CaptureMarkHistory::redo(const CaptureMarks &current)
{
    std::optional<CaptureMarks> next = m_redo.pop();
    if (next)
        m_undo.push(current);
    return next;
}

void CaptureMarkHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
}

qsizetype CaptureMarkHistory::undoCount() const
{
    return m_undo.size();
}

qsizetype CaptureMarkHistory::redoCount() const
{
    return m_redo.size();
}

} // namespace gorvina
