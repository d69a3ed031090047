#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <cstdint>
#include <functional>

class QMimeData;

namespace gorvina {

// The clipboard as a desktop backend serves it: told of every change, written, and read from other
// programs with deadlines. Qt's own clipboard read waits up to 15 s on the GUI thread when the owner
// has stopped answering; a service gives up after `idleLimit` without progress, or at `deadline`
// however steadily the owner sends, instead. Formats are named as the owner offers them (on X11 the
// target atoms, on Wayland MIME types).
class ClipboardService
{
public:
    using Clock = std::chrono::steady_clock;

    enum class Status { Ok, Absent, TimedOut, TooLarge, Unavailable };

    struct Limits
    {
        qsizetype maxBytes = 0;
        std::chrono::milliseconds idleLimit{0};
        Clock::time_point deadline = Clock::time_point::max();
        // Data beyond maxBytes is cut there (and the result marked truncated) instead of refused.
        bool keepPrefix = false;
    };

    struct Result
    {
        Status status = Status::Unavailable;
        QByteArray data;
        bool truncated = false;
    };

    virtual ~ClipboardService() = default;

    // Called on the GUI thread once per new content, this program's own writes included; events
    // that leave the same content in place are not reported.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
    // Identifies the current owner, so a change of owner during a read is noticed; 0 when none.
    virtual std::uint32_t owner() = 0;
    // The content this program wrote, while the clipboard still holds it; null while another
    // program's content is there. Our own content is read from here: asking ourselves through the
    // desktop would wait for our own blocked thread.
    virtual const QMimeData *ownContent() = 0;
    // The owner's data in one format.
    virtual Result read(const QByteArray &format, const Limits &limits) = 0;
    // The formats the owner offers, raw (the Pasteboard maps them to MIME types).
    virtual QList<QByteArray> formats(const Limits &limits, Status *status) = 0;
    // Called every few milliseconds while a read waits for the owner, so the caller's thread can
    // keep serving its own events.
    virtual void setWhileWaiting(std::function<void()> hook) = 0;
    // Replaces the content (the service takes `content`); true when the clipboard now holds it.
    virtual bool write(QMimeData *content) = 0;
    // Puts `content` on the primary selection (the service takes it); false where there is none.
    virtual bool writeSelection(QMimeData *content) = 0;
};

} // namespace gorvina
