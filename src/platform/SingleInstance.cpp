#include "SingleInstance.h"

#include "PlatformLogging.h"
#include "PrivateFolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr qint64 kLongestLine = 64;

// One line per request; a copy that does not know a line ignores it.
QByteArray message(SingleInstance::Request request)
{
    switch (request) {
    case SingleInstance::Request::Screenshot:
        return QByteArrayLiteral("screenshot\n");
    case SingleInstance::Request::Tools:
        return QByteArrayLiteral("tools\n");
    case SingleInstance::Request::Settings:
        return QByteArrayLiteral("settings\n");
    case SingleInstance::Request::Toggle:
        return QByteArrayLiteral("toggle\n");
    case SingleInstance::Request::Show:
        break;
    }
    return QByteArrayLiteral("show\n");
}

std::optional<SingleInstance::Request> requestIn(const QByteArray &line)
{
    for (const auto request :
         {SingleInstance::Request::Show, SingleInstance::Request::Screenshot, SingleInstance::Request::Tools,
          SingleInstance::Request::Settings, SingleInstance::Request::Toggle}) {
        if (line == message(request))
            return request;
    }
    return std::nullopt;
}

// Whether the other end of a connected socket runs as this user: on the listener's side the caller,
// on the caller's side the process that listens.
bool peerIsThisUser(qintptr descriptor)
{
    struct ucred credentials
    {
    };
    socklen_t length = sizeof credentials;
    const auto fd = static_cast<int>(descriptor);
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::geteuid();
}

// Refuses a caller of another user on its bare descriptor, before a socket object is made for it:
// a stranger repeating connections then costs little more than the kernel's own work.
class OwnUserServer : public QLocalServer
{
public:
    OwnUserServer(std::function<void()> refused, QObject *parent)
        : QLocalServer(parent), m_refused(std::move(refused))
    {
    }

protected:
    void incomingConnection(quintptr descriptor) override
    {
        if (peerIsThisUser(static_cast<qintptr>(descriptor)))
            return QLocalServer::incomingConnection(descriptor);
        ::close(static_cast<int>(descriptor));
        m_refused();
    }

private:
    std::function<void()> m_refused;
};

// Waits on a blocking caller's socket until `ready` holds; false when the deadline passes or the
// other end closes first.
template <typename Ready> bool waitUntil(QLocalSocket &socket, const QDeadlineTimer &deadline, Ready ready)
{
    while (!ready()) {
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState)
            return false;
        if (socket.bytesToWrite() > 0)
            socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        else
            socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    return true;
}

// One frame: its length, then as many bytes; none when the length is out of bounds, the other end
// stops early or the deadline passes.
std::optional<QByteArray> readFrame(QLocalSocket &socket, const QDeadlineTimer &deadline)
{
    QByteArray bytes;
    std::optional<qint64> length;
    const bool whole = waitUntil(socket, deadline, [&] {
        for (;;) {
            if (!length && bytes.size() == ChannelMessage::LengthBytes) {
                length = ChannelMessage::payloadLength(bytes);
                if (!length)
                    return true;
            }
            const qint64 wanted = ChannelMessage::LengthBytes + length.value_or(0);
            if (length && bytes.size() == wanted)
                return true;
            if (socket.bytesAvailable() == 0)
                return false;
            bytes += socket.read(wanted - bytes.size());
        }
    });
    if (!whole || !length)
        return std::nullopt;
    return bytes.mid(ChannelMessage::LengthBytes);
}

QString heldBackNote(int heldBack)
{
    return heldBack > 0 ? u" (%1 more since the last such line)"_s.arg(heldBack) : QString();
}
} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent) : LaunchChannel(parent), m_name(name) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::address() const
{
    return m_server ? m_server->fullServerName() : QString();
}

bool SingleInstance::listen(const QString &historyFolder)
{
    m_error.clear();
    const QString fileName = m_name + u'.' +
                             QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(historyFolder),
                                                                          QCryptographicHash::Sha256)
                                                     .toHex()
                                                     .left(12));
    const QString folder = PrivateFolder::forSockets(QFile::encodeName(fileName).size(), &m_error);
    if (folder.isEmpty())
        return false;
    const QString path = folder + u'/' + fileName;
    QLocalServer::removeServer(path);
    auto server = std::make_unique<OwnUserServer>([this] { noteRefused(); }, this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        m_error = u"cannot listen at %1: %2"_s.arg(path, server->errorString());
        return false;
    }
    m_server = server.release();
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

SingleInstance::Delivery SingleInstance::sendRequest(const QString &address, Request request)
{
    QLocalSocket socket;
    socket.connectToServer(address, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return Delivery::NobodyListens;
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return Delivery::ListenerOfAnotherUser;
    }
    socket.write(message(request));
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return Delivery::NobodyListens;
    socket.disconnectFromServer();
    return Delivery::Delivered;
}

SingleInstance::CommandAnswer SingleInstance::sendCommand(const QString &address,
                                                          const ChannelCommand &command)
{
    using Outcome = CommandAnswer::Outcome;
    QLocalSocket socket;
    socket.connectToServer(address, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return {Outcome::NobodyListens, {}};
    if (!peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return {Outcome::ListenerOfAnotherUser, {}};
    }
    socket.write(ChannelMessage::CommandVersionLine);
    const QDeadlineTimer acknowledgement(CommandAcknowledgementMs);
    if (!waitUntil(socket, acknowledgement, [&socket] { return socket.canReadLine(); }) ||
        socket.readLine(kLongestLine) != ChannelMessage::ReplyVersionLine)
        return {Outcome::OlderCopy, {}};
    socket.write(ChannelMessage::frame(command));
    const std::optional<QByteArray> payload = readFrame(socket, QDeadlineTimer(CommandPatience));
    const std::optional<ChannelReply> reply = payload ? ChannelMessage::replyFrom(*payload) : std::nullopt;
    if (!reply)
        return {Outcome::Interrupted, {}};
    return {Outcome::Answered, *reply};
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection())
        serve(socket);
}

void SingleInstance::noteRefused()
{
    if (const std::optional<int> heldBack = m_refusedLog.admit())
        qCWarning(lcInstance).noquote()
            << u"refused a connection from another user"_s + heldBackNote(*heldBack);
}

// Only whole request lines count. What one connection may cost is bounded: the bytes it may send and
// how long it may stay connected.
void SingleInstance::serve(QLocalSocket *socket)
{
    socket->setReadBufferSize(LongestConnection);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto *patience = new QTimer(socket);
    patience->setObjectName(u"patience"_s);
    patience->setSingleShot(true);
    connect(patience, &QTimer::timeout, socket, [this, socket] {
        if (socket->bytesAvailable() > 0)
            noteIgnored("an unfinished request");
        socket->abort();
        socket->deleteLater();
    });
    patience->start(ConnectionPatience);
    auto consumed = std::make_shared<qint64>(0);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, consumed] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine(kLongestLine + 1);
            *consumed += line.size();
            if (!line.endsWith('\n'))
                return drop(socket, "a request line too long");
            if (*consumed == line.size() && line == ChannelMessage::CommandVersionLine)
                return serveCommand(socket);
            if (const std::optional<Request> request = requestIn(line))
                Q_EMIT requestReceived(*request);
            else
                noteIgnored("an unknown request line");
            if (*consumed > LongestConnection)
                return drop(socket, "a connection sending too much");
        }
        if (socket->bytesAvailable() > kLongestLine)
            drop(socket, "a request line too long");
    });
}

// The frame is bounded by its length, which is checked before the rest is taken in.
void SingleInstance::serveCommand(QLocalSocket *socket)
{
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->findChild<QTimer *>(u"patience"_s)->start(CommandPatience);
    socket->setReadBufferSize(0);
    socket->write(ChannelMessage::ReplyVersionLine);
    auto bytes = std::make_shared<QByteArray>();
    const auto takeIn = [this, socket, bytes] {
        for (;;) {
            const std::optional<qint64> length = ChannelMessage::payloadLength(*bytes);
            if (bytes->size() >= ChannelMessage::LengthBytes && !length)
                return drop(socket, "a command too large");
            const qint64 wanted = ChannelMessage::LengthBytes + length.value_or(0);
            if (length && bytes->size() == wanted)
                break;
            if (socket->bytesAvailable() == 0)
                return;
            *bytes += socket->read(wanted - bytes->size());
        }
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        const std::optional<ChannelCommand> command =
            ChannelMessage::commandFrom(bytes->mid(ChannelMessage::LengthBytes));
        if (!command)
            return drop(socket, "an unreadable command");
        const QPointer<QLocalSocket> caller(socket);
        const auto answer = [caller](const ChannelReply &reply) {
            if (!caller)
                return;
            caller->write(ChannelMessage::frame(reply));
            caller->disconnectFromServer();
        };
        if (commandHandler())
            commandHandler()(*command, answer);
        else
            answer({1, {}, QByteArrayLiteral("Gorvina: this copy takes no commands yet\n")});
    };
    connect(socket, &QLocalSocket::readyRead, this, takeIn);
    if (socket->bytesAvailable() > 0)
        takeIn();
}

// Anyone of this user may write anything here, so the log takes at most a line a minute of it.
void SingleInstance::noteIgnored(const char *what)
{
    if (const std::optional<int> heldBack = m_ignoredLog.admit())
        qCWarning(lcInstance).noquote()
            << u"ignored %1 on the launch channel"_s.arg(QLatin1String(what)) + heldBackNote(*heldBack);
}

void SingleInstance::drop(QLocalSocket *socket, const char *why)
{
    noteIgnored(why);
    socket->abort();
    socket->deleteLater();
}

} // namespace gorvina
