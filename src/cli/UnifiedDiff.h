#pragma once

#include "GVChangeRecord.h"
#include "ToolIO.h"

#include <QString>

#include <vector>

namespace gorvina {

// Writes a line comparison the way `diff -u` does, so `patch` takes it: "--- LEFT" and "+++ RIGHT",
// then hunks of changed lines with `context` unchanged lines around them, "@@ -a,b +c,d @@" over
// each, and lines prefixed with ' ', '-' or '+'. Hunks closer than twice the context are joined.
//
// The comparison splits texts at every line feed, so a text ending with one has a final empty line
// and a text without one ends in a line that `diff` calls incomplete. The final empty line is no
// line here; an incomplete line is followed by "\ No newline at end of file", and one paired as
// equal with the same text ending in a line feed is shown as changed.
class UnifiedDiff
{
public:
    // The lines are views into the compared texts, which must outlive this object.
    UnifiedDiff(const QString &leftName, const QString &rightName, const QString &left, const QString &right,
                int context);

    // Feed the comparison's lines in its order.
    void add(GVChangeKind kind, QStringView line);
    // Writes what is still held; call once after the last line.
    void finish();

private:
    enum class Side { Both, Left, Right };
    struct Line
    {
        Side side;
        QStringView text;
        bool incomplete;
    };

    void context(QStringView text, bool incomplete);
    void change(Side side, QStringView text, bool incomplete);
    void writeHunk(size_t contextAfter);

    ToolLineWriter m_writer;
    const QString m_leftName;
    const QString m_rightName;
    const size_t m_context;
    const qsizetype m_leftCount;
    const qsizetype m_rightCount;
    bool m_lastLeftEmpty;
    bool m_lastRightEmpty;
    qsizetype m_leftLine = 0; // lines of each side seen so far
    qsizetype m_rightLine = 0;
    bool m_headerWritten = false;

    // The open hunk: its lines, where it starts on each side, and the unchanged lines since its
    // last change. Without an open hunk, `m_lines` holds the context that would lead the next one.
    std::vector<Line> m_lines;
    bool m_open = false;
    qsizetype m_hunkLeft = 0;
    qsizetype m_hunkRight = 0;
    size_t m_sinceChange = 0;
};

} // namespace gorvina
