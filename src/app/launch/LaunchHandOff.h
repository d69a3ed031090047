#pragma once

#include "CommandLine.h"
#include "LaunchChannel.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

namespace gorvina {

class HistoryFolderLock;

// What a step of the launch comes to: this copy goes on, or its process ends.
struct LaunchOutcome
{
    static LaunchOutcome goOn(const QString &notice = {}) { return {true, 0, notice}; }
    // 0 when another copy took the launch's request over; non-zero when one holds the history folder
    // and could not be reached.
    static LaunchOutcome end(int exitCode, const QString &notice = {}) { return {false, exitCode, notice}; }

    bool proceeds = true;
    int exitCode = 0;
    // What to tell the user on standard error; empty when there is nothing to say.
    QString notice;
};

// Keeps the program to one running copy per history folder. A launch takes the history folder's lock
// and listens on the channel, naming it beside the lock; or hands its request to the copy holding the
// lock, through the channel that copy named. Once up, this copy serves later launches' requests.
class LaunchHandOff : public QObject
{
    Q_OBJECT
public:
    // How long a launch waits for the holder of the history folder to name its channel: a holder that
    // has just started names it moments after taking the lock.
    static constexpr std::chrono::milliseconds HolderPatience{3000};

    // `channelPrefix` begins the file name of every copy's channel, whichever history folder it holds.
    LaunchHandOff(std::unique_ptr<LaunchChannel> channel, const CommandLine &commandLine,
                  const QString &channelPrefix, QObject *parent = nullptr);
    // Releases the history folder's lock, if this copy took it.
    ~LaunchHandOff() override;

    // Takes the lock of `folder` and listens, or hands the request to its holder through the channel
    // the holder named there.
    LaunchOutcome claimHistoryFolder(const QString &folder,
                                     std::chrono::milliseconds patience = HolderPatience);

    // Once this copy is up: later launches' requests arrive as requested(), and so does this launch's
    // own switch, shortly after.
    void serveRequests();
    // Terminal commands from later launches go to `handler`.
    void serveCommands(LaunchChannel::CommandHandler handler)
    {
        m_channel->setCommandHandler(std::move(handler));
    }

Q_SIGNALS:
    void requested(gorvina::LaunchChannel::Request request);

private:
    LaunchOutcome holdHistoryFolder(const QString &folder);

    std::unique_ptr<LaunchChannel> m_channel;
    CommandLine m_commandLine;
    QString m_channelPrefix;
    std::unique_ptr<HistoryFolderLock> m_historyLock;
};

} // namespace gorvina
