#pragma once

#include <QString>

namespace gorvina {

// Keeps a history folder to one writer. The copy that holds the flock on the folder's lock file is
// the only one that writes there, for as long as its process lives; the kernel drops the lock when
// that process ends in any way, so a crashed holder leaves nothing to clean up. Beside the lock the
// holder names its show channel, which is how a later launch finds it.
class HistoryFolderLock
{
public:
    static constexpr char LockFileName[] = "instance.lock";
    static constexpr char ChannelFileName[] = "instance.channel";

    enum class State { Unclaimed, Held, HeldElsewhere, Failed };

    explicit HistoryFolderLock(const QString &folder);
    // Withdraws the channel name and releases the lock.
    ~HistoryFolderLock();
    HistoryFolderLock(const HistoryFolderLock &) = delete;
    HistoryFolderLock &operator=(const HistoryFolderLock &) = delete;

    // Creates the folder when it is missing and takes the lock without waiting. Once Held, further
    // calls keep it.
    State acquire();
    State state() const { return m_state; }
    // Why acquire() failed, naming the file and the system's reason.
    QString errorString() const { return m_error; }

    // Holder only: names the show channel beside the lock, replacing a name a gone holder left.
    bool publishChannel(const QString &channel);
    // The channel the holder published; empty when there is none yet or the file does not hold a
    // plausible one: a single line with the absolute path of a socket, at most a socket address long,
    // named with letters, digits, dots, dashes and underscores, directly in a folder only this user
    // can reach (PrivateFolder::isPrivate).
    QString publishedChannel() const;

    QString lockFilePath() const;
    QString channelFilePath() const;

private:
    QString m_folder;
    int m_descriptor = -1;
    State m_state = State::Unclaimed;
    QString m_error;
};

} // namespace gorvina
