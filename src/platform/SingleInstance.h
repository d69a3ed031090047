#pragma once

#include "LaunchChannel.h"

#include <QString>

class QLocalServer;

namespace gorvina {

// The launch channel ("show" and its siblings) that also keeps one copy of the program per user. It
// is a local socket in the abstract namespace: a crashed copy leaves nothing behind, and a second
// listen fails with AddressInUse instead of silently replacing a live server as a file socket would.
class SingleInstance : public LaunchChannel
{
    Q_OBJECT
public:
    // `name` is the notification name (the identifier followed by ".show"); the user id and the
    // runtime folder are appended so two users of one machine never meet.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    QString socketName() const override { return m_socketName; }
    bool listen() override;
    bool isListening() const override { return m_server != nullptr; }
    // Also reaches a channel named by another copy, one this copy's own name does not lead to.
    bool sendRequest(const QString &socketName, Request request) override;

    static QString channelName(const QString &name);

private:
    void acceptConnections();

    QString m_socketName;
    QLocalServer *m_server = nullptr;
};

} // namespace gorvina
