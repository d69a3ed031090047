// sway's IPC socket is used only when it is a socket of our own uid, and a command gets sway's answer.
#include "wayland/SwayIpc.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// A listening socket at `path`; -1 when it cannot be made.
int listenAt(const QString &path)
{
    // The tests give a fresh temporary folder to each call, because bind creates the socket file
    // itself and fails if the path already exists.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A stream socket may hand over a message in pieces, so this keeps reading until `size` bytes are
// in. End of stream and a read error both give false, and the bytes read so far stay in `into`.
bool readExactly(int fd, char *into, std::size_t size)
{
    for (std::size_t got = 0; got < size;) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Answers one message as sway does: the same header, then `answer`; hands back the payload it read.
QByteArray serveOnce(int listener, const QByteArray &answer)
{
    // Blocks until a client connects, so the caller runs this on a second thread.
    const int client = ::accept(listener, nullptr, nullptr);
    char header[14];
    QByteArray payload;
    if (client >= 0 && readExactly(client, header, sizeof header)) {
        std::uint32_t length = 0;
        // In the i3-style header the six magic bytes come first, then a 32-bit payload length in
        // native byte order, then a 32-bit type. Offset 6 is not aligned for a 32-bit integer,
        // hence memcpy instead of a cast.
        std::memcpy(&length, header + 6, sizeof length);
        payload.resize(length);
        if (readExactly(client, payload.data(), length)) {
            const auto answerLength = static_cast<std::uint32_t>(answer.size());
            // Just the length changes; magic and type go back as they came. For
            // `[{"success":true}]` the length becomes 18.
            std::memcpy(header + 6, &answerLength, sizeof answerLength);
            ::write(client, header, sizeof header);
            ::write(client, answer.constData(), static_cast<std::size_t>(answer.size()));
        }
    }
    if (client >= 0)
        ::close(client);
    return payload;
}

} // namespace

class SwayIpcTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function, even a failed or skipped one, so no test
    // inherits a path into a deleted folder.
    void cleanup() { qunsetenv("SWAYSOCK"); }

    void aCommandGetsSwaysAnswer()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"sway-ipc.sock"_s);
        const int listener = listenAt(path);
        QVERIFY(listener >= 0);
        // A failing QVERIFY returns from the function at once; the guard closes the listener on
        // that way out too.
        const auto closeListener = qScopeGuard([listener] { ::close(listener); });
        qputenv("SWAYSOCK", QFile::encodeName(path));
        QByteArray received;
        // The thread writes `received` by reference, so it may be read only after the join.
        std::thread sway([&] { received = serveOnce(listener, R"([{"success":true}])"); });
        const auto ipc = gorvina::SwayIpc::fromEnvironment();
        const auto answer =
            ipc ? ipc->runCommand(u"for_window [title=\"x\"] floating enable"_s) : std::nullopt;
        // Must come before the first check that can return: destroying a thread that is still
        // joinable ends the whole process.
        sway.join();
        QVERIFY(ipc);
        QCOMPARE(answer, std::optional<QByteArray>(R"([{"success":true}])"));
        QCOMPARE(received, QByteArray(R"(for_window [title="x"] floating enable)"));
    }

    // A link (even to a socket of ours), a plain file and another user's socket are not sway's.
    void onlyOurOwnSocketIsTrusted()
    {
        QTemporaryDir folder;
        const QString socket = folder.filePath(u"sway-ipc.sock"_s);
        const int listener = listenAt(socket);
        QVERIFY(listener >= 0);
        const auto closeListener = qScopeGuard([listener] { ::close(listener); });

        const QString link = folder.filePath(u"link.sock"_s);
        // Following the link would reach a live socket of our own uid, so the refusal has to come
        // from looking at the link itself.
        QVERIFY(QFile::link(socket, link));
        qputenv("SWAYSOCK", QFile::encodeName(link));
        QVERIFY(!gorvina::SwayIpc::fromEnvironment());

        const QString plain = folder.filePath(u"plain"_s);
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("SWAYSOCK", QFile::encodeName(plain));
        QVERIFY(!gorvina::SwayIpc::fromEnvironment());

        // Everything above has already been checked by now; an ordinary user skips just the
        // ownership case.
        if (::getuid() != 0)
            QSKIP("only root can hand a socket to another user");
        // The socket still listens and its path is unchanged, which leaves the owner as the one
        // reason to refuse it.
        QCOMPARE(::chown(QFile::encodeName(socket).constData(), 65534, 65534), 0);
        qputenv("SWAYSOCK", QFile::encodeName(socket));
        QVERIFY(!gorvina::SwayIpc::fromEnvironment());
    }

    // sway gone silent does not hold the caller past the deadline.
    void aSilentListenerGetsNoAnswer()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"sway-ipc.sock"_s);
        // Nobody calls accept here. The kernel completes the connection through the listen
        // backlog, so the client can connect and send but no reply ever comes.
        const int listener = listenAt(path);
        QVERIFY(listener >= 0);
        const auto closeListener = qScopeGuard([listener] { ::close(listener); });
        qputenv("SWAYSOCK", QFile::encodeName(path));
        const auto ipc = gorvina::SwayIpc::fromEnvironment();
        QVERIFY(ipc);
        QCOMPARE(ipc->runCommand(u"floating enable"_s, std::chrono::milliseconds{200}), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(SwayIpcTest)
#include "tst_swayipc.moc"
