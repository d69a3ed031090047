#pragma once

#include "ChannelMessage.h"

#include <QObject>
#include <QString>

#include <functional>

namespace gorvina {

// How a launch of the program reaches the copy already running: the copy holding the history folder
// listens, a later launch sends it its request ("show" and its siblings) and ends, or hands it a
// terminal command and waits for the reply. The platform layer
// carries it over a socket file (SingleInstance); the launch logic above only ever sees this
// interface.
class LaunchChannel : public QObject
{
    Q_OBJECT
public:
    // What a later launch asks of the running copy: open the clipboard panel, start a screenshot,
    // open the tools window or the settings window, or act as the clipboard shortcut does (open
    // the panel, or close it when open).
    enum class Request { Show, Screenshot, Tools, Settings, Toggle };
    Q_ENUM(Request)
    // What became of a request: taken, nobody took it, or the listener runs as another user and was
    // sent nothing.
    enum class Delivery { Delivered, NobodyListens, ListenerOfAnotherUser };
    Q_ENUM(Delivery)

    // What became of a terminal command: the running copy's reply, or why there is none. A copy
    // that predates commands stays silent (OlderCopy); one that broke off gave no reply
    // (Interrupted).
    struct CommandAnswer
    {
        enum class Outcome { Answered, NobodyListens, ListenerOfAnotherUser, OlderCopy, Interrupted };
        Outcome outcome = Outcome::NobodyListens;
        ChannelReply reply;
    };
    // How long a caller waits for the listener to say it takes commands.
    static constexpr int CommandAcknowledgementMs = 2000;

    // Serves a terminal command; `answer` may be called later, once, from the GUI thread.
    using CommandHandler =
        std::function<void(const ChannelCommand &command, std::function<void(const ChannelReply &)> answer)>;

    using QObject::QObject;

    // Where terminal commands go; until one is set they are answered with a refusal.
    void setCommandHandler(CommandHandler handler) { m_commandHandler = std::move(handler); }

    // Starts taking requests for the holder of `historyFolder`; false, with errorString() set, when
    // it cannot.
    virtual bool listen(const QString &historyFolder) = 0;
    // Where this copy listens, to be published for later launches; empty while it does not.
    virtual QString address() const = 0;
    virtual QString errorString() const = 0;
    // Delivers `request` to the copy listening at `address`, once it is known to run as this user.
    virtual Delivery sendRequest(const QString &address, Request request) = 0;
    // Hands `command` to the copy listening at `address` and waits for its reply.
    virtual CommandAnswer sendCommand(const QString &address, const ChannelCommand &command) = 0;

Q_SIGNALS:
    // A later launch's request, once it has arrived whole.
    void requestReceived(gorvina::LaunchChannel::Request request);

protected:
    const CommandHandler &commandHandler() const { return m_commandHandler; }

private:
    CommandHandler m_commandHandler;
};

} // namespace gorvina
