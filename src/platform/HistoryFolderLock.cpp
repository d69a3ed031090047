#include "HistoryFolderLock.h"

#include "PrivateFiles.h"
#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// A published channel is a socket file directly in a folder only this user can reach, with a plain
// name: anything else was not written by a holder of ours, and is not connected to.
bool isPlausibleChannel(const QByteArray &path)
{
    if (path.isEmpty() || path.size() > PrivateFolder::LongestSocketPath || !path.startsWith('/'))
        return false;
    if (std::any_of(path.cbegin(), path.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return false;
    const QString name = QFile::decodeName(path);
    if (QDir::cleanPath(name) != name)
        return false;
    const qsizetype slash = path.lastIndexOf('/');
    for (const char c : path.mid(slash + 1)) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-' || c == '_';
        if (!allowed)
            return false;
    }
    return slash > 0 && slash + 1 < path.size() &&
           PrivateFolder::isPrivate(QFile::decodeName(path.left(slash)));
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

HistoryFolderLock::HistoryFolderLock(const QString &folder) : m_folder(folder) {}

HistoryFolderLock::~HistoryFolderLock()
{
    // The name is removed while the lock is still held; after the close another copy could take
    // the lock and publish, and the removal would delete its name.
    if (m_state == State::Held)
        QFile::remove(channelFilePath());
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

QString HistoryFolderLock::lockFilePath() const
{
    return m_folder + u'/' + QLatin1String(LockFileName);
}

QString HistoryFolderLock::channelFilePath() const
{
    return m_folder + u'/' + QLatin1String(ChannelFileName);
}

HistoryFolderLock::State HistoryFolderLock::acquire()
{
    if (m_state == State::Held)
        return m_state;
    m_error.clear();
    // The lock and the channel's name are the first files written here, so the folder is made
    // private (or a link the user made refused) before them, not later by the store.
    const QString problem = PrivateFiles::prepareFolder(m_folder, PrivateFiles::LinkRule::FollowOwnTarget);
    if (!problem.isEmpty()) {
        m_error = u"cannot create the history folder %1: %2"_s.arg(m_folder, problem);
        return m_state = State::Failed;
    }
    const QByteArray path = QFile::encodeName(lockFilePath());
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        m_error = u"cannot open the lock file %1: %2"_s.arg(lockFilePath(), systemReason(errno));
        return m_state = State::Failed;
    }
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK)
            return m_state = State::HeldElsewhere;
        m_error = u"cannot lock %1: %2"_s.arg(lockFilePath(), systemReason(error));
        return m_state = State::Failed;
    }
    m_descriptor = descriptor;
    // A name left by a holder that is gone would send later launches to nobody.
    QFile::remove(channelFilePath());
    return m_state = State::Held;
}

bool HistoryFolderLock::publishChannel(const QString &channel)
{
    const QByteArray path = QFile::encodeName(channel);
    if (m_state != State::Held || !isPlausibleChannel(path))
        return false;
    QSaveFile file(channelFilePath());
    const QByteArray line = path + '\n';
    return file.open(QIODevice::WriteOnly) &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(line) == line.size() && file.commit();
}

QString HistoryFolderLock::publishedChannel() const
{
    QFile file(channelFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray content = file.read(PrivateFolder::LongestSocketPath + 2);
    if (!content.endsWith('\n'))
        return {};
    const QByteArray path = content.chopped(1);
    return isPlausibleChannel(path) ? QFile::decodeName(path) : QString();
}

} // namespace gorvina
