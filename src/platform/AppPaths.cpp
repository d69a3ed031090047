#include "AppPaths.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace gorvina::AppPaths {

namespace {

// QStandardPaths already honours XDG_*_HOME and falls back to the ~/.config, ~/.local/share and
// ~/.cache defaults; it also follows its test mode, which keeps tests out of the real home.
QString location(QStandardPaths::StandardLocation kind)
{
    return QDir::cleanPath(QStandardPaths::writableLocation(kind));
}

// Our folder in `kind`, private; empty when a link there leads to a folder the user does not own
// alone. The user may have linked it to another disk, so a link is not moved aside.
QString privateFolder(QStandardPaths::StandardLocation kind)
{
    const QString folder = location(kind) + u"/Gorvina"_s;
    const QString problem = PrivateFiles::prepareFolder(folder, PrivateFiles::LinkRule::FollowOwnTarget);
    if (problem.isEmpty())
        return folder;
    std::fprintf(stderr, "Gorvina: %s; nothing is kept there\n", qPrintable(problem));
    return {};
}

} // namespace

QString preferencesFile()
{
    const QString folder = privateFolder(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? folder : folder + u"/Gorvina.conf"_s;
}

QString applicationSupportDirectory()
{
    return location(QStandardPaths::GenericDataLocation);
}

QString cachesDirectory()
{
    return privateFolder(QStandardPaths::GenericCacheLocation);
}

QString autostartDirectory()
{
    return location(QStandardPaths::GenericConfigLocation) + u"/autostart"_s;
}

} // namespace gorvina::AppPaths
