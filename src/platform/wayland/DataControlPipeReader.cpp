/*
 * Gathers a pipe's content by alternating one bounded wait with one read, so a silent writer
 * cannot hold the caller past its limits. Only a clean end of file or a permitted cut returns
 * bytes; a timeout, a read error or a refused size drops what had arrived.
 */
#include "DataControlPipeReader.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace gorvina {

ClipboardService::Result readDataControlPipe(int fd, const ClipboardService::Limits &limits,
                                             const WaitForPipe &waitForPipe)
{
    using Status = ClipboardService::Status;
    using Clock = ClipboardService::Clock;
    std::array<char, 64 * 1024> buffer;
    QByteArray data;
    for (;;) {
        const Clock::time_point idleEnd = Clock::now() + limits.idleLimit;
        if (!waitForPipe(fd, std::min(idleEnd, limits.deadline)))
            return {Status::TimedOut, {}, false};
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return {Status::Unavailable, {}, false};
        }
        if (count == 0)
            return {Status::Ok, data, false};
        // Filling the limit exactly is not a cut: with maxBytes 100 and 90 held, a read of 10 is
        // kept and the loop goes on, while 11 ends it.
        const qsizetype room = limits.maxBytes - data.size();
        if (count > room) {
            if (!limits.keepPrefix)
                return {Status::TooLarge, {}, false};
            data.append(buffer.data(), room);
            return {Status::Ok, data, true};
        }
        data.append(buffer.data(), count);
    }
}

} // namespace gorvina
