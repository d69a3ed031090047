/*
 * Prepares, reads, writes and cleans up files and folders so that they are kept to the current
 * user. Links are detected with lstat(), which sees the link itself rather than its target, or
 * refused by O_NOFOLLOW on reading. Folder and write preparation share moveLinkAside(), which
 * picks a free name through corruptCopyPath(). writeFile() goes through openForWriting() and
 * readFile() through openForReading(), so the link and mode rules stand in one place.
 */
#include "PrivateFiles.h"

#include "Language.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace gorvina::PrivateFiles {

namespace {

constexpr mode_t GroupAndOthers = S_IRWXG | S_IRWXO;

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates every missing folder of `path`, each 0700.
QString createFolders(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    // The search starts at 1 to skip the root slash: "/a/b" tries "/a" and then, with slash at -1,
    // the whole path. EEXIST counts as success, so folders already there keep their mode.
    for (qsizetype slash = clean.indexOf(u'/', 1);; slash = clean.indexOf(u'/', slash + 1)) {
        const QString prefix = slash < 0 ? clean : clean.first(slash);
        if (::mkdir(encoded(prefix).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            const QString reason = systemReason(errno);
            return localized(u"%1 could not be created: %2"_s, u"无法创建 %1：%2"_s).arg(prefix, reason);
        }
        if (slash < 0)
            return {};
    }
}

void narrow(const QString &path, const struct stat &info)
{
    // Only the owner's bits survive: 0755 becomes 0700 and 0644 becomes 0600.
    if (info.st_mode & GroupAndOthers)
        ::chmod(encoded(path).constData(), info.st_mode & S_IRWXU);
}

QString followedLinkProblem(const QString &path)
{
    struct stat target;
    if (::stat(encoded(path).constData(), &target) != 0 || !S_ISDIR(target.st_mode))
        return localized(u"%1 is a link that leads to no folder"_s, u"%1 是链接，但没有指向文件夹"_s)
            .arg(path);
    // A target that others can merely read passes and is narrowed below; one they can write is
    // refused, since they may already have changed what it holds.
    if (target.st_uid != ::geteuid() || (target.st_mode & (S_IWGRP | S_IWOTH)))
        return localized(u"%1 is a link to a folder that is not yours or that others may change"_s,
                         u"%1 链接到的文件夹不属于你，或其他用户可以修改它"_s)
            .arg(path);
    narrow(path, target);
    return {};
}

} // namespace

QString prepareFolder(const QString &path, LinkRule rule)
{
    struct stat info;
    if (::lstat(encoded(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return createFolders(path);
        const QString reason = systemReason(errno);
        return localized(u"%1 could not be opened: %2"_s, u"无法打开 %1：%2"_s).arg(path, reason);
    }
    if (S_ISLNK(info.st_mode)) {
        if (rule == LinkRule::FollowOwnTarget)
            return followedLinkProblem(path);
        if (!moveLinkAside(path))
            return localized(u"%1 is a link that could not be moved aside"_s, u"%1 是一个无法移开的链接"_s)
                .arg(path);
        return createFolders(path);
    }
    if (!S_ISDIR(info.st_mode))
        return localized(u"%1 is not a folder"_s, u"%1 不是文件夹"_s).arg(path);
    // The owner is checked before narrow(), so a folder of another user is reported and its mode
    // left alone.
    if (info.st_uid != ::geteuid())
        return localized(u"%1 belongs to another user"_s, u"%1 属于其他用户"_s).arg(path);
    narrow(path, info);
    return {};
}

QString corruptCopyPath(const QString &path)
{
    const QString base = path + u".corrupt-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString candidate = base;
    struct stat info;
    // The date ends at the second, so a second copy within it gets "-2" and the next "-3". lstat()
    // makes a dangling link count as taken too.
    for (int n = 2; ::lstat(encoded(candidate).constData(), &info) == 0; ++n)
        candidate = base + u'-' + QString::number(n);
    return candidate;
}

bool moveLinkAside(const QString &path)
{
    struct stat info;
    if (::lstat(encoded(path).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return true;
    const QString aside = corruptCopyPath(path);
    if (::rename(encoded(path).constData(), encoded(aside).constData()) != 0) {
        // Saved at once, because the calls that print the message may change errno.
        const int error = errno;
        std::fprintf(stderr, "Gorvina: %s is a link and could not be moved aside: %s\n", qPrintable(path),
                     std::strerror(error));
        return false;
    }
    std::fprintf(stderr, "Gorvina: %s was a link; moved it aside as %s\n", qPrintable(path),
                 qPrintable(aside));
    return true;
}

void narrowFile(const QString &path)
{
    struct stat info;
    if (::lstat(encoded(path).constData(), &info) == 0 && S_ISREG(info.st_mode))
        narrow(path, info);
}

bool openForReading(QFile &file, const QString &path)
{
    // Non-blocking, so a pipe put in a file's place cannot stall the open.
    const int descriptor = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    struct stat info;
    // fstat() asks about the descriptor already open, so the file checked is the file read even if
    // the path changes meanwhile. After a successful open() the QFile closes the descriptor;
    // before that it is closed here.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return false;
    }
    return true;
}

ReadResult readFile(const QString &path)
{
    QFile file;
    if (!openForReading(file, path)) {
        struct stat info;
        // Only a name that does not exist counts as Missing; a link, a pipe or a file without read
        // permission is Unreadable.
        const bool missing = ::lstat(encoded(path).constData(), &info) != 0 && errno == ENOENT;
        return {missing ? ReadResult::Status::Missing : ReadResult::Status::Unreadable, {}};
    }
    QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so the error is checked to keep a partial
    // file from passing as Read.
    if (file.error() != QFileDevice::NoError)
        return {ReadResult::Status::Unreadable, {}};
    return {ReadResult::Status::Read, std::move(bytes)};
}

bool openForWriting(QSaveFile &file, QString *error)
{
    // QSaveFile follows a link and would replace its target, so the link has to be gone before
    // open().
    if (!moveLinkAside(file.fileName())) {
        if (error)
            *error = localized(u"%1 is a link that could not be moved aside"_s, u"%1 是一个无法移开的链接"_s)
                         .arg(file.fileName());
        return false;
    }
    // The temporary file is private from its first byte; an existing file's broader mode is not kept.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(FilePermissions)) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!openForWriting(file, error))
        return false;
    // commit() is reached only after a full write, so on a short one the old file stays.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void removeStaleTemporaries(const QString &folder, const std::function<bool(const QString &name)> &isOurs)
{
    // A dot and six characters: "notes.ini.aB3xY9" is taken apart into "notes.ini" and "aB3xY9".
    constexpr qsizetype SuffixLength = 7;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.size() <= SuffixLength || entry.at(entry.size() - SuffixLength) != u'.')
            continue;
        const QStringView suffix = QStringView(entry).last(SuffixLength - 1);
        const bool placeholder = std::all_of(
            suffix.begin(), suffix.end(), [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); });
        if (!placeholder || !isOurs(entry.chopped(SuffixLength)))
            continue;
        const QString path = folder + u'/' + entry;
        struct stat info;
        // A folder, a link or another user's file that happens to match the pattern is left in
        // place.
        if (::lstat(encoded(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid())
            ::unlink(encoded(path).constData());
    }
}

} // namespace gorvina::PrivateFiles
