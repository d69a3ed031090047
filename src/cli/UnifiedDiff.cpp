#include "UnifiedDiff.h"

#include "GVTextScan.h"

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// "a,b", with "a" alone for one line and the line before the range for none, as diff writes it.
QString range(qsizetype start, qsizetype count)
{
    if (count == 1)
        return QString::number(start + 1);
    return QString::number(count == 0 ? start : start + 1) + u',' + QString::number(count);
}

} // namespace

UnifiedDiff::UnifiedDiff(const QString &leftName, const QString &rightName, const QString &left,
                         const QString &right, int context)
    : m_leftName(leftName), m_rightName(rightName), m_context(static_cast<size_t>(context)),
      m_leftCount(GVCountLineFeeds(left) + 1), m_rightCount(GVCountLineFeeds(right) + 1),
      m_lastLeftEmpty(left.isEmpty() || left.endsWith(u'\n')),
      m_lastRightEmpty(right.isEmpty() || right.endsWith(u'\n'))
{
}

void UnifiedDiff::add(GVChangeKind kind, QStringView line)
{
    const bool lastLeft = kind != GVChangeKind::Add && m_leftLine == m_leftCount - 1;
    const bool lastRight = kind != GVChangeKind::Remove && m_rightLine == m_rightCount - 1;
    // The final empty line of a text ending with a line feed is not a line of its own.
    const bool leftReal = kind != GVChangeKind::Add && !(lastLeft && m_lastLeftEmpty);
    const bool rightReal = kind != GVChangeKind::Remove && !(lastRight && m_lastRightEmpty);
    const bool leftIncomplete = lastLeft && !m_lastLeftEmpty;
    const bool rightIncomplete = lastRight && !m_lastRightEmpty;
    if (kind == GVChangeKind::Equal && leftReal && rightReal && leftIncomplete == rightIncomplete) {
        context(line, leftIncomplete);
    } else {
        if (leftReal)
            change(Side::Left, line, leftIncomplete);
        if (rightReal)
            change(Side::Right, line, rightIncomplete);
    }
    if (kind != GVChangeKind::Add)
        ++m_leftLine;
    if (kind != GVChangeKind::Remove)
        ++m_rightLine;
}

void UnifiedDiff::context(QStringView text, bool incomplete)
{
    if (!m_open) {
        m_lines.push_back(Line{Side::Both, text, incomplete});
        if (m_lines.size() > m_context)
            m_lines.erase(m_lines.begin());
        return;
    }
    m_lines.push_back(Line{Side::Both, text, incomplete});
    // Once the unchanged run is longer than the trailing and the leading context together, the
    // hunk ends and the last of these lines may lead the next one.
    if (++m_sinceChange > 2 * m_context) {
        writeHunk(m_context);
        m_lines.erase(m_lines.begin(), m_lines.end() - static_cast<qsizetype>(m_context));
        m_open = false;
    }
}

void UnifiedDiff::change(Side side, QStringView text, bool incomplete)
{
    if (!m_open) {
        m_open = true;
        const auto leading = static_cast<qsizetype>(m_lines.size());
        // Lines already counted on this side belong before the change; the leading context sits
        // just before the current lines of both sides.
        m_hunkLeft = m_leftLine - leading;
        m_hunkRight = m_rightLine - leading;
    }
    m_lines.push_back(Line{side, text, incomplete});
    m_sinceChange = 0;
}

void UnifiedDiff::finish()
{
    if (m_open)
        writeHunk(std::min(m_sinceChange, m_context));
}

void UnifiedDiff::writeHunk(size_t contextAfter)
{
    const size_t end = m_lines.size() - m_sinceChange + contextAfter;
    qsizetype leftLines = 0;
    qsizetype rightLines = 0;
    for (size_t k = 0; k < end; ++k) {
        leftLines += m_lines[k].side != Side::Right ? 1 : 0;
        rightLines += m_lines[k].side != Side::Left ? 1 : 0;
    }
    if (!m_headerWritten) {
        m_writer.writeLine(m_leftName, u"--- ");
        m_writer.writeLine(m_rightName, u"+++ ");
        m_headerWritten = true;
    }
    const QString ranges =
        u"-"_s + range(m_hunkLeft, leftLines) + u" +" + range(m_hunkRight, rightLines) + u" @@";
    m_writer.writeLine(ranges, u"@@ ");
    auto write = [this](const Line &line, QStringView prefix) {
        m_writer.writeLine(line.text, prefix);
        if (line.incomplete)
            m_writer.writeLine(u"\\ No newline at end of file");
    };
    // Within a run of changes, every removed line comes before every added one, as diff has them.
    for (size_t k = 0; k < end;) {
        if (m_lines[k].side == Side::Both) {
            write(m_lines[k++], u" ");
            continue;
        }
        size_t runEnd = k;
        while (runEnd < end && m_lines[runEnd].side != Side::Both)
            ++runEnd;
        for (size_t r = k; r < runEnd; ++r) {
            if (m_lines[r].side == Side::Left)
                write(m_lines[r], u"-");
        }
        for (size_t r = k; r < runEnd; ++r) {
            if (m_lines[r].side == Side::Right)
                write(m_lines[r], u"+");
        }
        k = runEnd;
    }
}

} // namespace gorvina
