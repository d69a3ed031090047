#include "SingleInstance.h"

#include "PlatformLogging.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <sys/socket.h>
#include <unistd.h>

namespace gorvina {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr qint64 kLongestMessage = 64;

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
    case SingleInstance::Request::Show:
        break;
    }
    return QByteArrayLiteral("show\n");
}

// Abstract sockets carry no file permissions, so any local user could connect; only our own user
// may make the panel open.
bool peerIsSameUser(const QLocalSocket &socket)
{
    struct ucred credentials
    {
    };
    socklen_t length = sizeof credentials;
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
}
} // namespace

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : LaunchChannel(parent), m_socketName(channelName(name))
{
}

QString SingleInstance::channelName(const QString &name)
{
    // Abstract sockets are machine-wide: the user id keeps users apart, and the runtime folder keeps
    // apart what is deliberately separate for one user (a private test home sets its own). A normal
    // login has one runtime folder per user, so this is still one copy per user.
    QString channel = name + QLatin1Char('.') + QString::number(::getuid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        channel += QLatin1Char('.') +
                   QString::fromLatin1(
                       QCryptographicHash::hash(runtime, QCryptographicHash::Sha256).toHex().left(12));
    return channel;
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::sendRequest(const QString &socketName, Request request)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(socketName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(message(request));
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    if (!server->listen(m_socketName)) {
        qCInfo(lcInstance) << "listen failed:" << server->errorString();
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!peerIsSameUser(*socket)) {
            qCWarning(lcInstance) << "refused a show request from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A peer that writes nothing useful is simply dropped; only a full request line counts.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine(kLongestMessage);
                if (line == message(Request::Show))
                    Q_EMIT requestReceived(Request::Show);
                else if (line == message(Request::Screenshot))
                    Q_EMIT requestReceived(Request::Screenshot);
                else if (line == message(Request::Tools))
                    Q_EMIT requestReceived(Request::Tools);
                else if (line == message(Request::Settings))
                    Q_EMIT requestReceived(Request::Settings);
            }
            if (socket->bytesAvailable() > kLongestMessage)
                socket->abort();
        });
    }
}

} // namespace gorvina
