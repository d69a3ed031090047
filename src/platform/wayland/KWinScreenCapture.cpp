/*
 * Takes a still picture of one screen with a blocking D-Bus call and a pipe. grab() hands over the
 * write end, learns the picture's size and format from the reply, closes its own write end and
 * then drains the read end under a deadline. The described layout is checked before it is used,
 * and the result is a QImage in Format_RGB32 that owns its pixels. Each failure gives a null image
 * and, if the caller passed a pointer, a reason.
 */
#include "KWinScreenCapture.h"

#include "Language.h"
#include "WaylandLogging.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

const QString kService = u"org.kde.KWin.ScreenShot2"_s;
// KWin answers in about 30 ms; a longer silence means it is stuck, and the capture must not hang.
constexpr int kCallTimeoutMs = 3000;
constexpr std::chrono::seconds kReadDeadline{3};

// Closes a descriptor when it goes.
class OwnedFd
{
public:
    explicit OwnedFd(int fd = -1) : m_fd(fd) {}
    ~OwnedFd()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    // Copying is ruled out because two owners would close the same number twice, possibly hitting
    // a descriptor opened in between.
    OwnedFd(const OwnedFd &) = delete;
    OwnedFd &operator=(const OwnedFd &) = delete;
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            close(m_fd);
        // Marks the descriptor as gone, so the destructor does not close it again.
        m_fd = -1;
    }

private:
    int m_fd;
};

// Reads `fd` to its end, at most `limit` bytes, giving up at the deadline.
QByteArray readAll(int fd, qsizetype limit)
{
    using Clock = std::chrono::steady_clock;
    // One deadline covers the whole read, so a writer that trickles bytes cannot extend it.
    const auto deadline = Clock::now() + kReadDeadline;
    QByteArray bytes;
    bytes.reserve(limit);
    char chunk[65536];
    while (bytes.size() < limit) {
        // Worked out anew for each wait: after 2 seconds of reading, poll() gets about 1000 ms,
        // not the full 3000.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return {};
        pollfd pfd{fd, POLLIN, 0};
        const int ready = poll(&pfd, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero means the time ran out and a negative value a failed poll; both discard the bytes
        // read so far.
        if (ready <= 0)
            return {};
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // An early end returns what has come so far, and grab() rejects it by its size.
        if (n <= 0)
            break;
        bytes.append(chunk, qsizetype(n));
    }
    return bytes;
}

QString unreadable()
{
    return localized(u"KWin did not hand over the screen's picture."_s, u"KWin 未提供屏幕画面。"_s);
}

} // namespace

bool KWinScreenCapture::isOffered()
{
    const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(kService).value();
}

QImage KWinScreenCapture::grab(const QString &screenName, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QImage();
    };
    // O_CLOEXEC keeps both ends out of programs started meanwhile; an inherited write end would
    // keep the pipe from ever reporting its end.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return fail(unreadable());
    OwnedFd readEnd(fds[0]);
    OwnedFd writeEnd(fds[1]);

    QDBusMessage call = QDBusMessage::createMethodCall(kService, u"/org/kde/KWin/ScreenShot2"_s, kService,
                                                       u"CaptureScreen"_s);
    const QVariantMap options{{u"native-resolution"_s, true}, {u"include-cursor"_s, false}};
    // QDBusUnixFileDescriptor duplicates the descriptor, so writeEnd still owns the original and
    // has to close it.
    call << screenName << options << QVariant::fromValue(QDBusUnixFileDescriptor(writeEnd.get()));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    // KWin holds its own copy of the write end; ours must go so the read sees the end of the data.
    writeEnd.reset();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCWarning(lcWayland, "KWin refused the screenshot: %s %s", qUtf8Printable(reply.errorName()),
                  qUtf8Printable(reply.errorMessage()));
        return fail(localized(u"KWin did not let Gorvina read the screen (%1)."_s,
                              u"KWin 不允许 Gorvina 读取屏幕（%1）。"_s)
                        .arg(reply.errorMessage()));
    }
    const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
    const int width = results.value(u"width"_s).toInt();
    const int height = results.value(u"height"_s).toInt();
    const int stride = results.value(u"stride"_s).toInt();
    const auto format = QImage::Format(results.value(u"format"_s).toInt());
    // The numbers come from another process and are checked before they size a buffer or reach
    // QImage. Pixels of four bytes are expected: a width of 1920 needs a stride of at least 7680,
    // and a larger one means padded rows.
    if (results.value(u"type"_s).toString() != u"raw"_s || width <= 0 || height <= 0 || stride < width * 4 ||
        format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return fail(unreadable());
    // Widened before multiplying, so the product is not computed in int. A stride of 7680 and 1080
    // rows make 8294400 bytes.
    const qsizetype size = qsizetype(stride) * height;
    const QByteArray bytes = readAll(readEnd.get(), size);
    // QImage does not check the length of the buffer it wraps, so a short one would let it read
    // past the end.
    if (bytes.size() != size)
        return fail(unreadable());
    const QImage view(reinterpret_cast<const uchar *>(bytes.constData()), width, height, stride, format);
    // The view borrows `bytes`, which go at the return: the picture must own its pixels.
    return format == QImage::Format_RGB32 ? view.copy() : view.convertToFormat(QImage::Format_RGB32);
}

} // namespace gorvina
