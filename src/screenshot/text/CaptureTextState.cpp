/*
 * Tracks one recognition run by its id, the lines it produced and a selection held as two
 * positions in those lines. A run goes through started() and finished(), after which
 * updateStatus() derives the status from the lines. The positions mean nothing without their
 * lines, so invalidate() drops both together.
 */
#include "CaptureTextState.h"

namespace gorvina {

void CaptureTextState::started(quint64 id)
{
    m_recognitionId = id;
    m_status = CaptureTextStatus::recognizing;
}

bool CaptureTextState::finished(quint64 id, std::optional<CaptureTextLines> lines)
{
    // An empty id differs from every number, so a result arriving after invalidate() is refused
    // too.
    if (m_recognitionId != id)
        return false;
    m_recognitionId.reset();
    m_lines = std::move(lines);
    return true;
}

void CaptureTextState::updateStatus()
{
    if (m_lines)
        m_status = m_lines->isEmpty() ? CaptureTextStatus::noText : CaptureTextStatus::found;
}

void CaptureTextState::invalidate()
{
    m_recognitionId.reset();
    m_lines.reset();
    m_anchor.reset();
    m_end.reset();
}

void CaptureTextState::press(QPointF point)
{
    m_anchor = m_end = m_lines ? captureTextPosition(*m_lines, point, true) : std::nullopt;
}

bool CaptureTextState::drag(QPointF point)
{
    if (!m_anchor)
        return false;
    const std::optional<CaptureTextPosition> position =
        m_lines ? captureTextPosition(*m_lines, point, false) : std::nullopt;
    // Moving within the same character reports no change.
    if (position == m_end)
        return false;
    m_end = position;
    return true;
}

bool CaptureTextState::selectAll()
{
    if (!m_lines || m_lines->isEmpty())
        return false;
    m_anchor = CaptureTextPosition{0, 0};
    const int last = int(m_lines->size()) - 1;
    m_end = CaptureTextPosition{last, int(m_lines->at(last).characters.size()) - 1};
    return true;
}

QString CaptureTextState::selectedText() const
{
    if (!m_lines || !m_anchor || !m_end)
        return {};
    return gorvina::selectedText(*m_lines, *m_anchor, *m_end);
}

} // namespace gorvina
