#pragma once

#include "LaunchChannel.h"
#include "LogThrottle.h"

#include <QString>
#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace gorvina {

// The launch channel ("show" and its siblings, and the terminal's commands with their replies, framed
// as ChannelMessage says): a socket file in a folder only this user can reach
// (PrivateFolder::forSockets), bound by the holder of the history folder alone, which is what keeps
// its path from being taken by another copy or another user. A launch checks that the listener runs
// as this user before it sends anything, and the listener checks each caller likewise.
class SingleInstance : public LaunchChannel
{
    Q_OBJECT
public:
    // The most one connection of request lines may send, and how long it may stay: enough for a few
    // lines. A command's connection is bounded by its frame instead.
    static constexpr qint64 LongestConnection = 256;
    static constexpr std::chrono::seconds ConnectionPatience{2};
    // How long one terminal command may take, from its version line to the end of its reply: a
    // paste waits for its window, a screenshot for its encoding.
    static constexpr std::chrono::seconds CommandPatience{60};

    // `name` begins the socket file's name (the identifier followed by ".show"); a digest of the
    // history folder ends it, so copies of separate history folders never share a socket.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Binds the socket, first removing one a crashed holder left: only the lock's holder calls this,
    // so whatever is at the path is stale.
    bool listen(const QString &historyFolder) override;
    QString address() const override;
    QString errorString() const override { return m_error; }
    Delivery sendRequest(const QString &address, Request request) override;
    CommandAnswer sendCommand(const QString &address, const ChannelCommand &command) override;

private:
    void acceptConnections();
    // Callers of another user are refused before they are served; the log hears of it once a minute.
    void noteRefused();
    void serve(QLocalSocket *socket);
    // After the command version line: reads one framed command, has it served, writes the reply.
    void serveCommand(QLocalSocket *socket);
    void noteIgnored(const char *what);
    // Ends a connection that broke the bounds, noting `why`.
    void drop(QLocalSocket *socket, const char *why);

    QString m_name;
    QString m_error;
    QLocalServer *m_server = nullptr;
    LogThrottle m_refusedLog;
    LogThrottle m_ignoredLog;
};

} // namespace gorvina
