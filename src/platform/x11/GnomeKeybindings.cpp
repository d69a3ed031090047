/*
 * Edits GNOME's custom keybindings by running the gsettings program and waiting for it, once per
 * key read or written. An entry consists of three keys under its own path plus that path in a
 * shared list, which also holds entries made elsewhere. Both set and remove therefore read the
 * list, change just their own path in it and write the whole list back. Setting fills in the keys
 * before listing the path, while removal unlists the path before clearing the keys.
 */
#include "GnomeKeybindings.h"

#include "X11Logging.h"

#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

const QString MediaKeys = u"org.gnome.settings-daemon.plugins.media-keys"_s;
const QString ListKey = u"custom-keybindings"_s;
const QString BasePath = u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"_s;

struct GsettingsRun
{
    bool ok = false;
    QString output;
};

GsettingsRun gsettings(const QStringList &arguments)
{
    QProcess process;
    process.start(u"gsettings"_s, arguments);
    // Also false when the program could not be started. A hanging run is killed and given one more
    // second to end, so a call can block for about six seconds, and set or remove makes up to five
    // such calls.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        qCWarning(lcHotKeys, "gsettings %s did not answer", qPrintable(arguments.join(u' ')));
        return {};
    }
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        qCWarning(lcHotKeys, "gsettings %s failed: %s", qPrintable(arguments.join(u' ')),
                  process.readAllStandardError().trimmed().constData());
    return {ok, QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

// gsettings addresses a relocatable schema as "schema:path". The path has to begin and end with a
// slash, which BasePath and path() provide.
QString entrySchema(const QString &path)
{
    return MediaKeys + u".custom-keybinding:"_s + path;
}

bool writeList(const QStringList &paths)
{
    return gsettings({u"set"_s, MediaKeys, ListKey, gsettingsStrings(paths)}).ok;
}

} // namespace

QStringList parseGsettingsStrings(const QString &answer)
{
    // The escape branch takes a backslash together with the character after it, so an escaped
    // quote does not end the item. An empty array contains no quoted text and gives an empty list.
    static const QRegularExpression quoted(u"'((?:[^'\\\\]|\\\\.)*)'"_s);
    QStringList values;
    for (const QRegularExpressionMatch &match : quoted.globalMatch(answer))
        values.append(match.captured(1));
    return values;
}

QString gsettingsString(QString value)
{
    // Backslashes are doubled first; the other way round, the ones added before quotes would be
    // doubled too. For example, it's becomes 'it\'s'.
    return u'\'' + value.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s) + u'\'';
}

QString gsettingsStrings(const QStringList &values)
{
    QStringList quoted;
    for (const QString &value : values)
        quoted.append(gsettingsString(value));
    return u'[' + quoted.join(u", "_s) + u']';
}

QString GnomeKeybindings::path(const QString &slot) const
{
    return BasePath + m_prefix + slot + u'/';
}

bool GnomeKeybindings::set(const QString &slot, const Binding &binding) const
{
    const GsettingsRun list = gsettings({u"get"_s, MediaKeys, ListKey});
    if (!list.ok)
        return false;
    const QString entry = path(slot);
    const QString schema = entrySchema(entry);
    // The entry's keys before its path: GNOME picks the entry up as soon as it is listed.
    if (!gsettings({u"set"_s, schema, u"name"_s, gsettingsString(binding.name)}).ok ||
        !gsettings({u"set"_s, schema, u"command"_s, gsettingsString(binding.command)}).ok ||
        !gsettings({u"set"_s, schema, u"binding"_s, gsettingsString(binding.accelerator)}).ok)
        return false;
    QStringList paths = parseGsettingsStrings(list.output);
    // An entry that is already listed needs no list write, since its keys have just been
    // overwritten.
    if (paths.contains(entry))
        return true;
    paths.append(entry);
    return writeList(paths);
}

bool GnomeKeybindings::remove(const QString &slot) const
{
    const GsettingsRun list = gsettings({u"get"_s, MediaKeys, ListKey});
    if (!list.ok)
        return false;
    const QString entry = path(slot);
    QStringList paths = parseGsettingsStrings(list.output);
    // The list is written only if the path was in it, so removing an unlisted slot still succeeds
    // and goes on to clear its keys.
    if (paths.removeAll(entry) > 0 && !writeList(paths))
        return false;
    const QString schema = entrySchema(entry);
    // The results are ignored: with the path unlisted the removal counts as done, and a failed
    // reset is just logged by gsettings().
    for (const QString &key : {u"name"_s, u"command"_s, u"binding"_s})
        gsettings({u"reset"_s, schema, key});
    return true;
}

} // namespace gorvina
