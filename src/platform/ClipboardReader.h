#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <cstdint>
#include <functional>

namespace gorvina {

// Reads the clipboard of other programs with deadlines. Qt's own clipboard read waits up to 15 s on
// the GUI thread when the owner has stopped answering; a reader gives up after `idleLimit` without
// progress, or at `deadline` however steadily the owner sends, instead. Formats are named as the
// owner offers them (on X11 the target atoms).
class ClipboardReader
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

    virtual ~ClipboardReader() = default;

    // Identifies the current owner, so a change of owner during a read is noticed; 0 when none.
    virtual std::uint32_t owner() = 0;
    // The current owner is this program: its content is then read from QClipboard, since asking
    // ourselves through the reader would wait for our own blocked thread.
    virtual bool ownerIsThisProgram() = 0;
    // The owner's data in one format.
    virtual Result read(const QByteArray &format, const Limits &limits) = 0;
    // The formats the owner offers, raw (the Pasteboard maps them to MIME types).
    virtual QList<QByteArray> formats(const Limits &limits, Status *status) = 0;
    // Called every few milliseconds while a read waits for the owner, so the caller's thread can
    // keep serving its own events.
    virtual void setWhileWaiting(std::function<void()> hook) = 0;
};

} // namespace gorvina
