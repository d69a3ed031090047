#pragma once

namespace gorvina {

// The rules of one capture at a time, apart from any window: whether a start, an export, a save or
// a pin may happen now, and when focus loss ends the capture. Panels are told apart by their index.
class CaptureSession
{
public:
    enum class State { Idle, Preparing, Showing, Dragging, Saving };
    enum class Start { Begin, FocusShown, Ignore };

    // Begin sets the preparing state; FocusShown asks to bring the shown panels forward.
    Start requestStart();
    // The panels are on screen, or `shown` false: the preparation ended without a capture.
    void preparationEnded(bool shown);

    // One export at a time, and none while a drag or the save dialog is under way.
    bool beginExport(int panel);
    void endExport(int panel);
    int exportingPanel() const { return m_exportingPanel; }

    bool beginSave();
    void endSave();
    bool mayPin() const { return !m_busy && !m_dragging; }

    // False while the result is dragged out (the panels are hidden), true when it comes back.
    void setDragVisible(bool visible);

    // Focus moving to another program closes a shown capture, but not while the panels are away on
    // purpose (save dialog, drag) or not there yet.
    bool closesOnFocusLoss() const { return m_shown && !m_busy && !m_dragging; }
    void closed();

    // The clipboard panel and the tools window stay shut while this is true.
    bool isActive() const { return m_busy || m_shown; }
    bool isShown() const { return m_shown; }
    State state() const;

private:
    bool m_busy = false;
    bool m_dragging = false;
    bool m_shown = false;
    bool m_saving = false;
    int m_exportingPanel = -1;
};

} // namespace gorvina
