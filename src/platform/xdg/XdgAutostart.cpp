/*
 * Switches launch at login on and off by writing or deleting one desktop entry per identifier.
 * setEnabled and isEnabled both take the path from entryPath, so they agree on the file. The state
 * is read from disk on each call and nothing is cached, so an entry edited or deleted elsewhere is
 * noticed at the next query.
 */
#include "XdgAutostart.h"

#include "AppPaths.h"
#include "Language.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// One argument of an Exec line: quoted when it holds a reserved character, with the quoting escapes first and
// the string-value escape of backslashes on top, as desktop entries require.
QString execArgument(const QString &argument)
{
    static const QString reserved = u" \t\n\"'\\><~|&;$*?#()`"_s;
    QString escaped = argument;
    // A lone % would start a field code in an Exec line. Doubling it needs no quotes, so /opt/50%
    // becomes /opt/50%%.
    escaped.replace(u'%', u"%%"_s);
    const bool quote =
        std::any_of(escaped.cbegin(), escaped.cend(), [](QChar c) { return reserved.contains(c); });
    if (!quote)
        return escaped;
    QString quoted;
    for (const QChar c : escaped) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // This must follow the loop, since it doubles the backslashes added there too: /opt/a$b first
    // becomes /opt/a\$b and ends as "/opt/a\\$b".
    quoted.replace(u'\\', u"\\\\"_s);
    return u'"' + quoted + u'"';
}

// The first Hidden key in the main group decides, and keys in other groups are ignored. A file
// that cannot be opened counts as not hidden.
bool saysHidden(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inMainGroup && equals > 0 && line.left(equals).trimmed() == u"Hidden")
            return line.mid(equals + 1).trimmed() == u"true";
    }
    return false;
}

QString desktopEntry(const AutostartService::Entry &entry)
{
    return u"[Desktop Entry]\nType=Application\nName="_s + entry.name + u"\nExec="_s +
           execArgument(entry.executable) + u"\nTerminal=false\nX-GNOME-Autostart-enabled=true\n"_s;
}

} // namespace

QString XdgAutostart::entryPath(const QString &identifier) const
{
    return AppPaths::autostartDirectory() + u'/' + identifier + u".desktop"_s;
}

bool XdgAutostart::isEnabled(const QString &identifier) const
{
    const QString path = entryPath(identifier);
    return QFile::exists(path) && !saysHidden(path);
}

bool XdgAutostart::setEnabled(const Entry &entry, bool enabled, QString *error)
{
    const QString path = entryPath(entry.identifier);
    if (!enabled) {
        QFile file(path);
        // An entry that is already gone counts as success, so switching off twice is harmless.
        // Failures are written through error, which must not be null.
        if (!file.exists() || file.remove())
            return true;
        *error = file.errorString();
        return false;
    }
    if (!QDir().mkpath(AppPaths::autostartDirectory())) {
        *error = localized(u"The folder %1 cannot be created."_s, u"无法创建文件夹 %1。"_s)
                     .arg(AppPaths::autostartDirectory());
        return false;
    }
    QSaveFile file(path);
    const QByteArray bytes = desktopEntry(entry).toUtf8();
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace gorvina
