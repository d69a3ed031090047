#pragma once

#include "CaptureText.h"
#include "CaptureTextStatus.h"

#include <QtGlobal>

#include <optional>

namespace gorvina {

// The canvas's text recognition state without the widgets: the recognised lines, the run in flight, the
// two ends of the text selection and the status. Not recognised (no lines, no run), recognising (a
// run), recognised (lines).
class CaptureTextState
{
public:
    const std::optional<CaptureTextLines> &lines() const { return m_lines; }
    std::optional<quint64> recognitionId() const { return m_recognitionId; }
    std::optional<CaptureTextPosition> anchor() const { return m_anchor; }
    std::optional<CaptureTextPosition> end() const { return m_end; }
    std::optional<CaptureTextStatus> status() const { return m_status; }

    // Nothing recognised and nothing running.
    bool needsRecognition() const { return !m_lines && !m_recognitionId; }
    void renderingFailed() { m_status = CaptureTextStatus::unableToRecognize; }
    void started(quint64 id);
    // Takes a run's result (none when it failed); false, and nothing changes, when the run is stale.
    bool finished(quint64 id, std::optional<CaptureTextLines> lines);
    void recognitionFailed() { m_status = CaptureTextStatus::failed; }
    // The status that follows from the lines; unchanged without lines.
    void updateStatus();
    void copied() { m_status = CaptureTextStatus::copied; }
    // Forgets the lines, the selection and any run in flight, whose result will then be dropped.
    void invalidate();

    // A press selects the character under the point, or nothing beside the text.
    void press(QPointF point);
    // Moves the selection's end to the character nearest the point; true when it changed.
    bool drag(QPointF point);
    // From the first character to the last; false without lines.
    bool selectAll();

    bool canCopy() const { return m_end.has_value(); }
    QString selectedText() const;

private:
    std::optional<CaptureTextLines> m_lines;
    std::optional<quint64> m_recognitionId;
    std::optional<CaptureTextPosition> m_anchor;
    std::optional<CaptureTextPosition> m_end;
    std::optional<CaptureTextStatus> m_status;
};

} // namespace gorvina
