#pragma once

#include <QObject>
#include <QString>

namespace gorvina {

// How a launch of the program reaches the copy already running: the copy holding the history folder
// listens, a later launch sends it its request ("show" and its siblings) and ends. The platform layer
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

    using QObject::QObject;

    // Starts taking requests for the holder of `historyFolder`; false, with errorString() set, when
    // it cannot.
    virtual bool listen(const QString &historyFolder) = 0;
    // Where this copy listens, to be published for later launches; empty while it does not.
    virtual QString address() const = 0;
    virtual QString errorString() const = 0;
    // Delivers `request` to the copy listening at `address`, once it is known to run as this user.
    virtual Delivery sendRequest(const QString &address, Request request) = 0;

Q_SIGNALS:
    // A later launch's request, once it has arrived whole.
    void requestReceived(gorvina::LaunchChannel::Request request);
};

} // namespace gorvina
