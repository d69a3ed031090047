#include "LaunchHandOff.h"

#include "HistoryFolderLock.h"
#include "Language.h"
#include "LaunchLogging.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

constexpr std::chrono::milliseconds kOwnSwitchDelay{300};
constexpr unsigned long kHolderRetryMs = 100;

} // namespace

LaunchHandOff::LaunchHandOff(std::unique_ptr<LaunchChannel> channel, const CommandLine &commandLine,
                             const QString &channelPrefix, QObject *parent)
    : QObject(parent), m_channel(std::move(channel)), m_commandLine(commandLine),
      m_channelPrefix(channelPrefix)
{
}

LaunchHandOff::~LaunchHandOff() = default;

LaunchOutcome LaunchHandOff::claimChannel()
{
    switch (m_channel->claim(m_commandLine.handOffRequest())) {
    case LaunchChannel::Role::HandedOff:
        return LaunchOutcome::end(0);
    case LaunchChannel::Role::Unavailable:
        qCWarning(lcLaunch) << "cannot open the show channel" << m_channel->socketName();
        break;
    case LaunchChannel::Role::Primary:
        break;
    }
    return LaunchOutcome::goOn();
}

// Copies that cannot meet on their own channel (another runtime folder: su, a terminal outside the
// login session, a private display) still meet here: each would otherwise rewrite the history from
// its own memory and bring back what the other deleted.
LaunchOutcome LaunchHandOff::claimHistoryFolder(const QString &folder, std::chrono::milliseconds patience)
{
    m_historyLock = std::make_unique<HistoryFolderLock>(folder);
    const QDeadlineTimer deadline(patience);
    for (;;) {
        switch (m_historyLock->acquire()) {
        case HistoryFolderLock::State::Held:
            if (m_channel->isListening())
                m_historyLock->publishChannel(m_channel->socketName());
            return LaunchOutcome::goOn();
        case HistoryFolderLock::State::Failed:
            // Nobody can write such a folder, so there is no second writer to keep out.
            return LaunchOutcome::goOn(u"Gorvina: %1; running without the history folder's lock\n"_s.arg(
                m_historyLock->errorString()));
        case HistoryFolderLock::State::Unclaimed:
        case HistoryFolderLock::State::HeldElsewhere:
            break;
        }
        const QString holder = m_historyLock->publishedChannel();
        if (holder.startsWith(m_channelPrefix) && holder != m_channel->socketName() &&
            m_channel->sendRequest(holder, m_commandLine.handOffRequest()))
            return LaunchOutcome::end(0);
        if (deadline.hasExpired())
            break;
        QThread::msleep(kHolderRetryMs);
    }
    const QString message =
        localized(u"Gorvina is already running with the history folder %1 and cannot be reached. Quit that "
                  u"copy first.\n"_s,
                  u"Gorvina 已在使用历史目录 %1 运行，且无法联系到它。请先退出那个 Gorvina。\n"_s)
            .arg(folder);
    return LaunchOutcome::end(1, message);
}

void LaunchHandOff::serveRequests()
{
    connect(m_channel.get(), &LaunchChannel::requestReceived, this, &LaunchHandOff::requested);
    // A first copy acts on its own switch once it is up, not while it is still starting.
    if (const std::optional<LaunchChannel::Request> request = m_commandLine.request)
        QTimer::singleShot(kOwnSwitchDelay, this, [this, request = *request] { Q_EMIT requested(request); });
}

} // namespace gorvina
