/*
 * Tracks one capture with a few flags that the caller moves through paired calls: Begin from
 * requestStart needs preparationEnded, and a successful beginExport or beginSave needs its end
 * call. Until that call comes, the flag keeps turning away further requests.
 */
#include "CaptureSession.h"

namespace gorvina {

CaptureSession::Start CaptureSession::requestStart()
{
    if (m_busy || m_dragging)
        return Start::Ignore;
    if (m_shown)
        return Start::FocusShown;
    m_busy = true;
    return Start::Begin;
}

void CaptureSession::preparationEnded(bool shown)
{
    m_shown = shown;
    m_busy = false;
}

bool CaptureSession::beginExport(int panel)
{
    if (!m_shown || m_exportingPanel >= 0 || m_dragging || m_busy)
        return false;
    m_exportingPanel = panel;
    return true;
}

void CaptureSession::endExport(int panel)
{
    // An end reported for another panel must not free the export that is running now.
    if (m_exportingPanel == panel)
        m_exportingPanel = -1;
}

bool CaptureSession::beginSave()
{
    if (m_busy || !m_shown)
        return false;
    m_busy = true;
    m_saving = true;
    return true;
}

void CaptureSession::endSave()
{
    m_busy = false;
    m_saving = false;
}

void CaptureSession::setDragVisible(bool visible)
{
    m_dragging = !visible;
}

void CaptureSession::closed()
{
    // The busy flag is left alone, so a preparation or save under way still has to end itself.
    m_shown = false;
    m_dragging = false;
    m_exportingPanel = -1;
}

CaptureSession::State CaptureSession::state() const
{
    // Saving also sets the busy flag, so it is tested first; otherwise a save would read as
    // Preparing.
    if (m_saving)
        return State::Saving;
    if (m_busy)
        return State::Preparing;
    if (m_dragging)
        return State::Dragging;
    return m_shown ? State::Showing : State::Idle;
}

} // namespace gorvina
