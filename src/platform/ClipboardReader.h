#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>
#include <cstdint>

namespace gorvina {

// Reads the clipboard of other programs with a deadline. Qt's own clipboard read waits up to 15 s on
// the GUI thread when the owner has stopped answering; a reader gives up after `idleLimit` without
// progress instead. Formats are named as the owner offers them (on X11 the target atoms).
class ClipboardReader
{
public:
    enum class Status { Ok, Absent, TimedOut, TooLarge, Unavailable };
    struct Result
    {
        Status status = Status::Unavailable;
        QByteArray data;
    };

    virtual ~ClipboardReader() = default;

    // Identifies the current owner, so a change of owner during a read is noticed; 0 when none.
    virtual std::uint32_t owner() = 0;
    // The current owner is this program: its content is then read from QClipboard, since asking
    // ourselves through the reader would wait for our own blocked thread.
    virtual bool ownerIsThisProgram() = 0;
    // The owner's data in one format.
    virtual Result read(const QByteArray &format, qsizetype maxBytes,
                        std::chrono::milliseconds idleLimit) = 0;
    // The formats the owner offers, raw (the Pasteboard maps them to MIME types).
    virtual QList<QByteArray> formats(std::chrono::milliseconds idleLimit, Status *status) = 0;
};

} // namespace gorvina
