#include "ClipboardController.h"

#include "Analytics.h"
#include "AppLogging.h"
#include "ClipboardStore.h"
#include "KeyPoster.h"
#include "Pasteboard.h"
#include "Permissions.h"
#include "SystemBeep.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The usage event of a successful restore.
QString restoreEvent(const ClipItem &item, bool paste, bool plainText)
{
    if (item.phraseName())
        return paste ? u"phrase_paste_requested"_s : u"phrase_copied"_s;
    if (!paste)
        return u"clipboard_item_copied"_s;
    return plainText ? u"clipboard_plain_paste_requested"_s : u"clipboard_paste_requested"_s;
}

} // namespace

// The generation is a reference to the caller's counter, which must outlive this object. Until
// setPanel is called the panel counts as hidden and hiding it does nothing, so neither callback is
// ever empty here.
ClipboardController::ClipboardController(ClipboardStore &store, quint64 &pasteGeneration,
                                         Pasteboard &pasteboard, QObject *parent)
    : QObject(parent), m_store(store), m_pasteGeneration(pasteGeneration), m_pasteboard(pasteboard),
      m_capture(store), m_restore(store, pasteboard), m_panelIsVisible([] { return false; }),
      m_hidePanel([] {})
{
    m_timer.setInterval(PollingInterval);
    // A coarse timer may fire about 5 % early or late, close to the intended 0.05 s tolerance.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ClipboardController::pollPasteboard);
    connect(&m_pasteboard, &Pasteboard::changed, this, &ClipboardController::schedulePoll);
    connect(&m_store, &ClipboardStore::itemsDidChange, this, [this] {
        qCInfo(lcClipboard, "history holds %lld entries", static_cast<long long>(m_store.items().size()));
    });
}

void ClipboardController::setPanel(std::function<bool()> isVisible, std::function<void()> hide)
{
    m_panelIsVisible = std::move(isVisible);
    m_hidePanel = std::move(hide);
}

void ClipboardController::noteCurrentChangeCount()
{
    m_lastChangeCount = m_pasteboard.changeCount();
}

void ClipboardController::ingestCurrentContent()
{
    m_capture.ingestPasteboard(m_pasteboard);
}

void ClipboardController::startMonitoring()
{
    m_timer.start();
}

void ClipboardController::stopMonitoring()
{
    m_timer.stop();
}

void ClipboardController::schedulePoll()
{
    // Several change announcements in one turn of the event loop make one poll.
    if (m_pollScheduled || !isMonitoring())
        return;
    m_pollScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the poll, so a change announced while it runs can schedule another.
        // Monitoring is tested again because it may have stopped since the call was queued.
        m_pollScheduled = false;
        if (isMonitoring())
            pollPasteboard();
    });
}

void ClipboardController::rememberFrontApp()
{
    const std::uint32_t active = FrontWindow::activeWindow();
    if (active == 0) {
        // The user works in a window out of the backend's sight (a Wayland window on GNOME): the
        // window seen last is no place for a paste any more, which then only copies.
        if (FrontWindow::unseenWindowInFront())
            m_previousApp.reset();
        return;
    }
    // The window number alone is not enough: a program that quit and started again may get the
    // same number back, and the process remembered with it would be the one that ended.
    const RunningWindow front = FrontWindow::describe(active);
    if (m_previousApp == front || FrontWindow::belongsToThisProcess(front) || !FrontWindow::isRunning(front))
        return;
    m_previousApp = front;
}

void ClipboardController::pollPasteboard()
{
    rememberFrontApp();
    const qint64 change = m_pasteboard.changeCount();
    // A poll while a slow owner is being read leaves the change to the poll after it.
    if (change == m_lastChangeCount || m_capture.isIngesting())
        return;
    // Noted before reading, so a copy made during a slow read has a new count and is seen by a
    // later poll. A skipped restore is noted too and not looked at again.
    m_lastChangeCount = change;
    if (change == m_restore.suppressedChangeCount())
        return;
    qCInfo(lcClipboard, "reading pasteboard change %lld", static_cast<long long>(change));
    m_capture.ingestPasteboard(m_pasteboard);
}

void ClipboardController::choose(ClipItem item, bool paste, bool plainText)
{
    const quint64 generation = ++m_pasteGeneration;
    if (!m_restore.restoreItem(item, plainText)) {
        systemBeep();
        return;
    }
    if (paste)
        Analytics::track(u"paste_requested"_s);
    Analytics::reportFeature(restoreEvent(item, paste, plainText));
    const QPointer<QPlainTextEdit> toolsTarget = std::exchange(m_developerPasteTarget, nullptr);
    if (paste && toolsTarget) {
        m_hidePanel();
        typeIntoDeveloperTools(*toolsTarget, item);
        return;
    }
    rememberFrontApp();
    std::optional<RunningWindow> target = m_previousApp;
    // The remembered window may have been minimised, left on another desktop or closed since; the
    // paste is not worth bringing it back for.
    if (target && (!FrontWindow::isRunning(*target) || FrontWindow::belongsToThisProcess(*target) ||
                   !FrontWindow::isShown(*target)))
        target.reset();
    m_hidePanel();
    if (!paste || !target)
        return;
    if (KeyPoster::pasteKeystroke(*target) == PasteKeystroke::ShiftInsert)
        m_restore.restoreSelection(item, plainText);
    if (!GorvinaPasteEventsTrusted())
        GorvinaPromptPasteEvents();
    if (GorvinaPasteEventsTrusted())
        sendPasteToApplication(*target, 0, generation, m_restore.suppressedChangeCount());
}

void ClipboardController::typeIntoDeveloperTools(QPlainTextEdit &target, const ClipItem &item)
{
    QWidget *window = target.window();
    if (!window->isVisible() || target.isReadOnly())
        return;
    window->raise();
    window->activateWindow();
    target.setFocus();
    if (item.kind() != ClipItem::Text || !item.text() || item.text()->isEmpty()) {
        systemBeep();
        return;
    }
    // Typed, not loaded: it joins the undo history and starts processing like any edit.
    target.insertPlainText(*item.text());
    Analytics::reportFeature(u"developer_tools_clipboard_pasted"_s);
}

bool ClipboardController::pasteStillWanted(const RunningWindow &target, quint64 generation,
                                           qint64 change) const
{
    // True while no later choice or panel opening has come, the panel is hidden, the target still
    // runs and is shown, and the pasteboard holds the restored entry.
    return generation == m_pasteGeneration && !m_panelIsVisible() && FrontWindow::isRunning(target) &&
           FrontWindow::isShown(target) && m_pasteboard.changeCount() == change;
}

void ClipboardController::sendPasteToApplication(const RunningWindow &target, int attempt, quint64 generation,
                                                 qint64 change)
{
    if (!pasteStillWanted(target, generation, change))
        return;
    if (FrontWindow::isFrontmost(target)) {
        QTimer::singleShot(KeystrokeDelay, this,
                           [this, target, generation, change] { finishPaste(target, generation, change); });
        return;
    }
    // X11 does not hand the focus back by itself when the panel hides, so ask for it once.
    if (attempt == 0)
        FrontWindow::activate(target);
    // If the last rescheduling attempt were 3, attempts 0 to 4 would each look at the front
    // window, and the fifth would give up without posting.
    if (attempt > LastReschedulingAttempt)
        return;
    QTimer::singleShot(FrontCheckDelay, this, [this, target, attempt, generation, change] {
        sendPasteToApplication(target, attempt + 1, generation, change);
    });
}

void ClipboardController::finishPaste(const RunningWindow &target, quint64 generation, qint64 change)
{
    const auto ready = [&] {
        return pasteStillWanted(target, generation, change) && FrontWindow::isFrontmost(target);
    };
    // The state is tested a second time after the two permission checks, so the keystroke depends
    // on what holds just before it is sent.
    if (!ready() || KeyPoster::secureInputEnabled() || !GorvinaPasteEventsTrusted() || !ready() ||
        target.window == 0)
        return;
    if (!KeyPoster::postPaste(target))
        return;
    qCInfo(lcClipboard, "pasted into window 0x%x", target.window);
    Q_EMIT pastePosted(target);
}

} // namespace gorvina
