#pragma once

#include "LaunchChannel.h"

#include <QHash>
#include <QMetaObject>

#include <optional>

// A launch channel that meets the others of one test in memory: the table of listeners they share
// stands for the machine's sockets. Like a socket, a listener hears of a request on a later turn of
// the event loop. Each channel listens at the address it was made with.
class InMemoryLaunchChannel : public gorvina::LaunchChannel
{
public:
    struct Listener
    {
        InMemoryLaunchChannel *channel = nullptr;
        // A listener of another user: a launch finds that out before it sends anything.
        bool ofAnotherUser = false;
    };
    using Listeners = QHash<QString, Listener>;

    InMemoryLaunchChannel(Listeners &listeners, const QString &address, bool ofAnotherUser = false)
        : m_listeners(listeners), m_address(address), m_ofAnotherUser(ofAnotherUser)
    {
    }
    ~InMemoryLaunchChannel() override
    {
        if (isListening())
            m_listeners.remove(m_address);
    }

    bool listen(const QString &) override
    {
        if (m_listeners.contains(m_address))
            return false;
        m_listeners.insert(m_address, {this, m_ofAnotherUser});
        return true;
    }

    QString address() const override { return isListening() ? m_address : QString(); }
    QString errorString() const override { return QString(); }

    Delivery sendRequest(const QString &address, Request request) override
    {
        const Listener listener = m_listeners.value(address);
        if (!listener.channel)
            return Delivery::NobodyListens;
        if (listener.ofAnotherUser)
            return Delivery::ListenerOfAnotherUser;
        InMemoryLaunchChannel *channel = listener.channel;
        QMetaObject::invokeMethod(
            channel, [channel, request] { Q_EMIT channel->requestReceived(request); }, Qt::QueuedConnection);
        return Delivery::Delivered;
    }

    // Served at once; a reply that the listener leaves for later counts as broken off.
    CommandAnswer sendCommand(const QString &address, const gorvina::ChannelCommand &command) override
    {
        using Outcome = CommandAnswer::Outcome;
        const Listener listener = m_listeners.value(address);
        if (!listener.channel)
            return {Outcome::NobodyListens, {}};
        if (listener.ofAnotherUser)
            return {Outcome::ListenerOfAnotherUser, {}};
        if (!listener.channel->commandHandler())
            return {Outcome::OlderCopy, {}};
        std::optional<gorvina::ChannelReply> reply;
        listener.channel->commandHandler()(command, [&reply](const gorvina::ChannelReply &r) { reply = r; });
        return reply ? CommandAnswer{Outcome::Answered, *reply} : CommandAnswer{Outcome::Interrupted, {}};
    }

private:
    bool isListening() const { return m_listeners.value(m_address).channel == this; }

    Listeners &m_listeners;
    QString m_address;
    bool m_ofAnotherUser;
};
