#pragma once

#include "ClipboardCapture.h"
#include "ClipboardRestore.h"
#include "FrontWindow.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace gorvina {

class ClipboardStore;
class Pasteboard;

// The controller's side of the clipboard history: polling the pasteboard, remembering the window
// in front (where a paste goes) and restoring a chosen entry with an optional automatic paste.
class ClipboardController : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds PollingInterval{450};
    static constexpr std::chrono::milliseconds FrontCheckDelay{40};
    // Attempts are numbered from 0; the last one that may schedule another check.
    static constexpr int LastReschedulingAttempt = 19;
    static constexpr std::chrono::milliseconds KeystrokeDelay{120};

    // `pasteGeneration` is the application controller's counter: anything that raises it abandons
    // a pending paste.
    ClipboardController(ClipboardStore &store, quint64 &pasteGeneration, Pasteboard &pasteboard,
                        QObject *parent = nullptr);

    // The clipboard panel as far as pasting needs it: whether it is shown, and how to hide it.
    void setPanel(std::function<bool()> isVisible, std::function<void()> hide);

    // Takes the current change count as seen, so what is on the pasteboard now is not recorded.
    void noteCurrentChangeCount();
    // Records what is on the pasteboard now (at launch).
    void ingestCurrentContent();
    // Polls every 0.45 s and, because X11 announces changes, at once after each change.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return m_timer.isActive(); }

    // The tools window's focused pane when the panel opened: a chosen entry is typed there instead
    // of pasted into another program.
    void setDeveloperPasteTarget(QPlainTextEdit *target) { m_developerPasteTarget = target; }

    void rememberFrontApp();
    void pollPasteboard();

    // The panel's choice of an entry: restore it and, when asked, paste it into the window that
    // was in front before the panel opened.
    // Takes its own copy: restoring the entry reorders the history the caller may be pointing into.
    void choose(ClipItem item, bool paste, bool plainText);
    void sendPasteToApplication(const RunningWindow &target, int attempt, quint64 generation, qint64 change);

    qint64 lastChangeCount() const { return m_lastChangeCount; }
    const std::optional<RunningWindow> &previousApp() const { return m_previousApp; }
    ClipboardCapture &capture() { return m_capture; }

Q_SIGNALS:
    // The paste keystroke went to `target`.
    void pastePosted(const gorvina::RunningWindow &target);

private:
    void schedulePoll();
    bool pasteStillWanted(const RunningWindow &target, quint64 generation, qint64 change) const;
    void finishPaste(const RunningWindow &target, quint64 generation, qint64 change);
    void typeIntoDeveloperTools(QPlainTextEdit &target, const ClipItem &item);

    ClipboardStore &m_store;
    quint64 &m_pasteGeneration;
    Pasteboard &m_pasteboard;
    ClipboardCapture m_capture;
    ClipboardRestore m_restore;
    QTimer m_timer;
    bool m_pollScheduled = false;
    qint64 m_lastChangeCount = 0;
    std::optional<RunningWindow> m_previousApp;
    std::function<bool()> m_panelIsVisible;
    std::function<void()> m_hidePanel;
    QPointer<QPlainTextEdit> m_developerPasteTarget;
};

} // namespace gorvina
