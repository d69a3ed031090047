#pragma once

#include "LaunchChannel.h"

#include <QHash>
#include <QMetaObject>

// A launch channel that meets the others of one test in memory: the table of listeners they share
// stands for the machine's sockets. Like a socket, a listener hears of a request on a later turn of
// the event loop.
class InMemoryLaunchChannel : public gorvina::LaunchChannel
{
public:
    using Listeners = QHash<QString, InMemoryLaunchChannel *>;

    InMemoryLaunchChannel(Listeners &listeners, const QString &name) : m_listeners(listeners), m_name(name) {}
    ~InMemoryLaunchChannel() override
    {
        if (isListening())
            m_listeners.remove(m_name);
    }

    QString socketName() const override { return m_name; }

    bool listen() override
    {
        if (m_listeners.contains(m_name))
            return false;
        m_listeners.insert(m_name, this);
        return true;
    }

    bool isListening() const override { return m_listeners.value(m_name) == this; }

    bool sendRequest(const QString &socketName, Request request) override
    {
        InMemoryLaunchChannel *listener = m_listeners.value(socketName);
        if (!listener)
            return false;
        QMetaObject::invokeMethod(
            listener, [listener, request] { Q_EMIT listener->requestReceived(request); },
            Qt::QueuedConnection);
        return true;
    }

private:
    Listeners &m_listeners;
    QString m_name;
};
