#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

class QFile;
class QSaveFile;

// The user's data kept from other local users: our folders 0700, our files 0600, and never a read,
// write or delete through a symbolic link where one of our own files or folders should be (another
// user, or a program run by mistake, could otherwise point us at any file we may reach).
namespace gorvina::PrivateFiles {

inline constexpr QFileDevice::Permissions FilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What a link standing where one of our folders should be is taken for.
enum class LinkRule {
    // A folder of the program's own inside another of its folders: the link is moved aside.
    MoveAside,
    // A folder the user may have placed elsewhere (on another disk): followed when its target is a
    // folder of ours that neither the group nor others may write, refused otherwise.
    FollowOwnTarget,
};

// Makes `path` a private folder: missing folders on the way are created 0700, an existing one that
// the group or others may reach is narrowed to 0700, a link is treated by `rule`. Empty when the
// folder can be used, else why not (in the user's language).
QString prepareFolder(const QString &path, LinkRule rule);

// The path a file that cannot be used is renamed or copied to: "<path>.corrupt-<date>".
QString corruptCopyPath(const QString &path);

// Renames a symbolic link at `path` (the link, never its target) to its corrupt-copy path and says
// so on standard error. True when no link stands at `path` any more.
bool moveLinkAside(const QString &path);

// Narrows a regular file at `path` that the group or others may reach to 0600; links are left alone.
void narrowFile(const QString &path);

// Opens a regular file for reading without following a link. False when `path` is missing, a link,
// not a regular file or unreadable.
bool openForReading(QFile &file, const QString &path);

struct ReadResult
{
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    QByteArray bytes;
};
// The bytes of a regular file, read as openForReading opens it.
ReadResult readFile(const QString &path);

// Opens an atomic write of the file's name as a 0600 file, after moving a link there aside. False
// when it cannot be opened, with the reason in `error`.
bool openForWriting(QSaveFile &file, QString *error = nullptr);
// Writes `bytes` to `path` through openForWriting. False on failure, with the reason in `error`.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Removes the temporary files an atomic write left in `folder` when it was stopped between writing
// and renaming: regular files of ours named "<name>.XXXXXX" (six letters or digits) for a `name`
// that `isOurs` accepts.
void removeStaleTemporaries(const QString &folder, const std::function<bool(const QString &name)> &isOurs);

} // namespace gorvina::PrivateFiles
