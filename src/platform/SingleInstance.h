#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace gorvina {

// The cross-process request channel ("show" and its siblings) that also keeps one copy of the program
// per user. It is a local
// socket in the abstract namespace: a crashed copy leaves nothing behind, and a second listen fails
// with AddressInUse instead of silently replacing a live server as a file socket would.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `name` is the notification name (the identifier followed by ".show"); the user id and the
    // runtime folder are appended so two users of one machine never meet.
    explicit SingleInstance(const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    enum class Role { Primary, HandedOff, Unavailable };
    // What a second launch asks of the running copy: open the clipboard panel, start a screenshot,
    // open the tools window or the settings window.
    enum class Request { Show, Screenshot, Tools, Settings };

    // Connect first; if nobody answers, listen; if listening loses a race, connect again.
    // HandedOff: another copy runs and was sent `request`. Primary: this copy now owns the channel.
    // Unavailable: neither worked; the program runs without the channel.
    Role claim(Request request = Request::Show);

    // Sends `request` to the copy listening on `socketName`, a channel named by another copy.
    bool handOffTo(const QString &socketName, Request request);

    QString socketName() const { return m_socketName; }
    bool isListening() const { return m_server != nullptr; }
    static QString channelName(const QString &name);

Q_SIGNALS:
    void showRequested();
    void screenshotRequested();
    void toolsRequested();
    void settingsRequested();

private:
    bool send(Request request);
    bool listen();
    void acceptConnections();

    QString m_socketName;
    QLocalServer *m_server = nullptr;
};

} // namespace gorvina
