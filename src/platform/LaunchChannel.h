#pragma once

#include <QObject>
#include <QString>

namespace gorvina {

// How a launch of the program reaches the copy already running: the running copy listens, a later
// launch sends it its request ("show" and its siblings) and ends. The platform layer carries it over
// a local socket (SingleInstance); the launch logic above only ever sees this interface.
class LaunchChannel : public QObject
{
    Q_OBJECT
public:
    enum class Role { Primary, HandedOff, Unavailable };
    Q_ENUM(Role)
    // What a later launch asks of the running copy: open the clipboard panel, start a screenshot,
    // open the tools window or the settings window.
    enum class Request { Show, Screenshot, Tools, Settings };
    Q_ENUM(Request)

    using QObject::QObject;

    // This copy's own address: where it listens, and where a copy already running is found.
    virtual QString socketName() const = 0;
    // Starts taking requests at socketName(); false when another copy already does.
    virtual bool listen() = 0;
    virtual bool isListening() const = 0;
    // Delivers `request` to the copy listening at `socketName`; false when none took it.
    virtual bool sendRequest(const QString &socketName, Request request) = 0;

    // Send first; if nobody answers, listen; if listening loses a race, send again.
    // HandedOff: another copy runs and was sent `request`. Primary: this copy now owns the channel.
    // Unavailable: neither worked; the program runs without the channel.
    Role claim(Request request = Request::Show);

Q_SIGNALS:
    // A later launch's request, once it has arrived whole.
    void requestReceived(gorvina::LaunchChannel::Request request);
};

} // namespace gorvina
