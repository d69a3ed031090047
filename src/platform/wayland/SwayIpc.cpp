/*
 * Sends a command to sway over its Unix socket and returns the raw reply. fromEnvironment() checks
 * the socket's path and yields an object holding just that path; each runCommand() then opens its
 * own connection, checks who serves it, writes one framed message and reads one framed answer.
 * Connecting, sending and receiving share one time limit, so the helpers take a point in time and
 * not a duration. Failures come back as an empty optional.
 */
#include "SwayIpc.h"

#include "WaylandLogging.h"

#include <QFile>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gorvina {

namespace {

// Six characters without a closing NUL, so sizeof is the exact length on the wire.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kRunCommand = 0;
// The largest answer read; a command's answer is a short JSON list.
constexpr std::uint32_t kMaxAnswer = 1 << 20;

using Clock = std::chrono::steady_clock;

// Owns one descriptor, so that the many early returns of runCommand() close the socket.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool waitFor(int fd, short events, Clock::time_point deadline)
{
    while (true) {
        // Rounded up, so that a remaining 0.4 ms becomes a wait of 1 ms and not an early timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd descriptor{fd, events, 0};
        const int ready = ::poll(&descriptor, 1, static_cast<int>(left));
        if (ready > 0)
            return (descriptor.revents & events) != 0;
        // An interrupted or expired poll goes round again, and the time left is worked out afresh.
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool sendAll(int fd, const QByteArray &bytes, Clock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL turns a closed peer into an error; without it SIGPIPE would end the process
        // by default.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN)
            return false;
        // An interrupted or would-block send returns -1, which must count as nothing sent.
        sent += std::max<ssize_t>(n, 0);
    }
    return true;
}

bool receiveAll(int fd, char *into, std::size_t size, Clock::time_point deadline)
{
    std::size_t received = 0;
    while (received < size) {
        if (!waitFor(fd, POLLIN, deadline))
            return false;
        const ssize_t n = ::recv(fd, into + received, size - received, 0);
        // Zero means the peer closed the connection before all the bytes came, so a partial answer
        // is a failure.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
            return false;
        received += static_cast<std::size_t>(std::max<ssize_t>(n, 0));
    }
    return true;
}

} // namespace

std::optional<SwayIpc> SwayIpc::fromEnvironment()
{
    const QString path = qEnvironmentVariable("SWAYSOCK");
    if (path.isEmpty())
        return std::nullopt;
    struct stat info
    {
    };
    // lstat does not follow a symbolic link, so a link to a socket fails the S_ISSOCK test.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        info.st_uid != ::getuid()) {
        qCWarning(lcWayland) << "not using sway's socket" << path << "(not a socket of ours)";
        return std::nullopt;
    }
    return SwayIpc(path);
}

std::optional<QByteArray> SwayIpc::runCommand(const QString &command,
                                              std::chrono::milliseconds deadline) const
{
    const Clock::time_point until = Clock::now() + deadline;
    const QByteArray encoded = QFile::encodeName(m_path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused too, which leaves room for the NUL that the zeroed address supplies.
    if (static_cast<std::size_t>(encoded.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    // Non-blocking, so that waiting happens in waitFor(), where the deadline applies.
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.get() < 0)
        return std::nullopt;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 &&
        !(errno == EINPROGRESS && waitFor(socket.get(), POLLOUT, until)))
        return std::nullopt;
    // The file's owner does not tell which process is listening. The kernel's peer credentials do,
    // and they are checked before any command is sent.
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 ||
        peer.uid != ::getuid()) {
        qCWarning(lcWayland) << "sway's socket" << m_path << "is served by another user; not using it";
        return std::nullopt;
    }

    const QByteArray payload = command.toUtf8();
    QByteArray message(kMagic, sizeof kMagic);
    // Counts UTF-8 bytes, not characters, and goes out in native byte order. The command "reload"
    // makes a message of 6 + 4 + 4 + 6 = 20 bytes.
    const auto length = static_cast<std::uint32_t>(payload.size());
    message.append(reinterpret_cast<const char *>(&length), sizeof length);
    message.append(reinterpret_cast<const char *>(&kRunCommand), sizeof kRunCommand);
    message.append(payload);
    if (!sendAll(socket.get(), message, until))
        return std::nullopt;

    // Magic, length and message type, 14 bytes in all; the type is read but not examined.
    char header[sizeof kMagic + 2 * sizeof(std::uint32_t)];
    if (!receiveAll(socket.get(), header, sizeof header, until) ||
        std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::uint32_t answerLength = 0;
    std::memcpy(&answerLength, header + sizeof kMagic, sizeof answerLength);
    // Checked before allocating, since the length comes from the other side.
    if (answerLength > kMaxAnswer)
        return std::nullopt;
    QByteArray answer(static_cast<qsizetype>(answerLength), Qt::Uninitialized);
    if (!receiveAll(socket.get(), answer.data(), answerLength, until))
        return std::nullopt;
    // Returned unparsed: a value means that sway answered, not that the command succeeded.
    return answer;
}

} // namespace gorvina
