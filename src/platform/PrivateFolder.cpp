#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace gorvina::PrivateFolder {

namespace {

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// A folder of ours in the temporary folder. Its fixed name is tried first so that crashed copies do
// not leave a new folder each; another user may have taken that name first, and then a fresh one
// with a random name is made instead (the channel's path is published, so nobody has to guess it).
QString ownTemporaryFolder(QString *error)
{
    const QString base = QDir::tempPath() + u"/gorvina-"_s + QString::number(::geteuid());
    const QByteArray fixed = QFile::encodeName(base);
    if (::mkdir(fixed.constData(), 0700) == 0 || errno == EEXIST) {
        struct stat status
        {
        };
        if (::lstat(fixed.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
            status.st_uid == ::geteuid()) {
            if ((status.st_mode & 077) != 0)
                ::chmod(fixed.constData(), 0700);
            if (isPrivate(base))
                return canonical(base);
        }
    }
    QByteArray pattern = QFile::encodeName(base + u"-XXXXXX"_s);
    if (::mkdtemp(pattern.data()) == nullptr) {
        *error = u"cannot make a private folder in %1: %2"_s.arg(
            QDir::tempPath(), QString::fromLocal8Bit(std::strerror(errno)));
        return {};
    }
    return canonical(QFile::decodeName(pattern));
}

} // namespace

bool isPrivate(const QString &path)
{
    struct stat status
    {
    };
    const QByteArray name = QFile::encodeName(path);
    return !path.isEmpty() && ::lstat(name.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

QString forSockets(qsizetype nameLength, QString *error)
{
    const auto fits = [nameLength](const QString &folder) {
        return QFile::encodeName(folder).size() + 1 + nameLength <= LongestSocketPath;
    };
    const QString runtime = canonical(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (isPrivate(runtime) && fits(runtime))
        return runtime;
    const QString own = ownTemporaryFolder(error);
    if (own.isEmpty() || fits(own))
        return own;
    *error = u"the private folder %1 is too long a path for a socket"_s.arg(own);
    return {};
}

} // namespace gorvina::PrivateFolder
