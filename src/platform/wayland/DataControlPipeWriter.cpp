/*
 * Pushes a byte array into a non-blocking pipe from the event loop. writeSome() writes until the
 * pipe is full, then leaves the rest to the notifier, which calls it again from the offset in
 * m_written. Completion, a write error and the stall timer all end in finish().
 */
#include "DataControlPipeWriter.h"

#include "WaylandLogging.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

namespace gorvina {

namespace {

constexpr qsizetype kLargestWrite = 64 * 1024;

// A reader that closed its end makes write() raise SIGPIPE, which would end the program. The signal
// is blocked for this thread alone around the write, and one it raised is taken off again.
ssize_t writeWithoutPipeSignal(int fd, const char *data, size_t length)
{
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t written = ::write(fd, data, length);
    // Saved at once because the signal calls below can change errno: sigtimedwait() finding
    // nothing sets EAGAIN, which writeSome() would take for a full pipe.
    const int error = errno;
    if (written < 0 && error == EPIPE) {
        const timespec noWait{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

} // namespace

DataControlPipeWriter::DataControlPipeWriter(int fd, QByteArray bytes, std::chrono::milliseconds stallLimit,
                                             QObject *parent)
    : QObject(parent), m_fd(fd), m_bytes(std::move(bytes)), m_room(fd, QSocketNotifier::Write)
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_room.setEnabled(false);
    connect(&m_room, &QSocketNotifier::activated, this, &DataControlPipeWriter::writeSome);
    m_stall.setSingleShot(true);
    m_stall.setInterval(stallLimit);
    connect(&m_stall, &QTimer::timeout, this, [this] {
        qCInfo(lcWayland, "a program asking for our clipboard stopped reading; its transfer is dropped");
        finish();
    });
    // Small content may be finished before the constructor returns; the deletion is deferred to
    // the event loop, so the pointer from new is still valid then.
    writeSome();
}

DataControlPipeWriter::~DataControlPipeWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void DataControlPipeWriter::writeSome()
{
    while (m_written < m_bytes.size()) {
        const auto length = static_cast<size_t>(std::min(m_bytes.size() - m_written, kLargestWrite));
        const ssize_t written = writeWithoutPipeSignal(m_fd, m_bytes.constData() + m_written, length);
        if (written > 0) {
            m_written += written;
            m_stall.start();
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            m_room.setEnabled(true);
            // A timer already running is left alone, so only bytes taken extend the limit, not
            // another full pipe.
            if (!m_stall.isActive())
                m_stall.start();
            return;
        }
        break;
    }
    finish();
}

void DataControlPipeWriter::finish()
{
    // The notifier goes off before the close, since the descriptor's number can be reused at once.
    m_room.setEnabled(false);
    m_stall.stop();
    ::close(m_fd);
    // Tells the destructor that nothing is left to close.
    m_fd = -1;
    deleteLater();
}

} // namespace gorvina
