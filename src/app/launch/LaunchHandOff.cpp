#include "LaunchHandOff.h"

#include "HistoryFolderLock.h"
#include "Language.h"
#include "LaunchLogging.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr std::chrono::milliseconds kOwnSwitchDelay{300};
constexpr unsigned long kHolderRetryMs = 100;

QString unreachableHolder(const QString &folder)
{
    return localized(
               u"Gorvina is already running with the history folder %1 and cannot be reached. Quit that "
               u"copy first.\n"_s,
               u"Gorvina 已在使用历史目录 %1 运行，且无法联系到它。请先退出那个 Gorvina。\n"_s)
        .arg(folder);
}

// Only this user can make a socket in that folder, so whoever listens there was let in by someone
// with more rights; the request it would have read is not sent.
QString anotherUsersListener(const QString &address)
{
    return localized(u"Gorvina: the program listening at %1 runs as another user, so nothing was sent to it. "
                     u"Find it with \"ss -xlp src %1\" and end it.\n"_s,
                     u"Gorvina：在 %1 监听的程序属于另一个用户，因此没有向它发送任何内容。"
                     u"请用 \"ss -xlp src %1\" 找到并结束它。\n"_s)
        .arg(address);
}

} // namespace

LaunchHandOff::LaunchHandOff(std::unique_ptr<LaunchChannel> channel, const CommandLine &commandLine,
                             const QString &channelPrefix, QObject *parent)
    : QObject(parent), m_channel(std::move(channel)), m_commandLine(commandLine),
      m_channelPrefix(channelPrefix)
{
}

LaunchHandOff::~LaunchHandOff() = default;

// Every copy meets the others here, whatever its runtime folder (su, a terminal outside the login
// session, a private display): two writers would each rewrite the history from their own memory and
// bring back what the other deleted.
LaunchOutcome LaunchHandOff::claimHistoryFolder(const QString &folder, std::chrono::milliseconds patience)
{
    m_historyLock = std::make_unique<HistoryFolderLock>(folder);
    const QDeadlineTimer deadline(patience);
    for (;;) {
        switch (m_historyLock->acquire()) {
        case HistoryFolderLock::State::Held:
            return holdHistoryFolder(folder);
        case HistoryFolderLock::State::Failed:
            // Nobody can write such a folder, so there is no second writer to keep out.
            return LaunchOutcome::goOn(u"Gorvina: %1; running without the history folder's lock\n"_s.arg(
                m_historyLock->errorString()));
        case HistoryFolderLock::State::Unclaimed:
        case HistoryFolderLock::State::HeldElsewhere:
            break;
        }
        const QString holder = m_historyLock->publishedChannel();
        if (QFileInfo(holder).fileName().startsWith(m_channelPrefix)) {
            switch (m_channel->sendRequest(holder, m_commandLine.handOffRequest())) {
            case LaunchChannel::Delivery::Delivered:
                return LaunchOutcome::end(0);
            case LaunchChannel::Delivery::ListenerOfAnotherUser:
                return LaunchOutcome::end(1, anotherUsersListener(holder) + unreachableHolder(folder));
            case LaunchChannel::Delivery::NobodyListens:
                break;
            }
        }
        if (deadline.hasExpired())
            break;
        QThread::msleep(kHolderRetryMs);
    }
    return LaunchOutcome::end(1, unreachableHolder(folder));
}

LaunchOutcome LaunchHandOff::holdHistoryFolder(const QString &folder)
{
    if (m_channel->listen(folder))
        m_historyLock->publishChannel(m_channel->address());
    else
        qCWarning(lcLaunch).noquote() << u"cannot open the show channel: "_s + m_channel->errorString();
    return LaunchOutcome::goOn();
}

void LaunchHandOff::serveRequests()
{
    connect(m_channel.get(), &LaunchChannel::requestReceived, this, &LaunchHandOff::requested);
    // A first copy acts on its own switch once it is up, not while it is still starting.
    if (const std::optional<LaunchChannel::Request> request = m_commandLine.request)
        QTimer::singleShot(kOwnSwitchDelay, this, [this, request = *request] { Q_EMIT requested(request); });
}

} // namespace gorvina
