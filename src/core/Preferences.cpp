#include "Preferences.h"

#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

std::unique_ptr<Preferences> &sharedSlot()
{
    static std::unique_ptr<Preferences> slot;
    return slot;
}

QVariantMap applicationDefaults()
{
    using namespace PreferenceKey;
    // The history limit, analytics switch and custom colours have no stored default: their
    // readers apply their own rules to a missing value.
    return {
        {QString::fromLatin1(ClipboardDisabled), false},
        {QString::fromLatin1(ScreenshotDisabled), false},
        {QString::fromLatin1(DeveloperToolsDisabled), false},
        {QString::fromLatin1(ClipboardHotKeyCode), 8},
        {QString::fromLatin1(ClipboardHotKeyModifiers), 2304},
        {QString::fromLatin1(ScreenshotHotKeyCode), 0},
        {QString::fromLatin1(ScreenshotHotKeyModifiers), 4352},
        {QString::fromLatin1(DeveloperToolsHotKeyCode), 38},
        {QString::fromLatin1(DeveloperToolsHotKeyModifiers), 4352},
        {QString::fromLatin1(ShortcutMigrated), false},
        {QString::fromLatin1(AppearanceTheme), 0},
        {QString::fromLatin1(PanelPalette), 0},
        {QString::fromLatin1(PanelTransparency), 0.0},
        {QString::fromLatin1(PanelBackgroundBlur), true},
    };
}

// Makes the settings file private before QSettings opens it: a link in its place is moved aside,
// a broader mode narrowed and a missing file created 0600, as QSettings' atomic writes keep the
// mode of the file they replace. The temporary files of a write that was stopped before its rename
// are removed. A missing folder is created 0700; an existing one is the caller's to check.
QString preparedSettingsFile(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    if (!info.dir().exists())
        PrivateFiles::prepareFolder(info.absolutePath(), PrivateFiles::LinkRule::MoveAside);
    {
        // QSettings holds this lock while it writes, so the temporary of a write in progress in
        // another process is never taken for a stale one.
        QLockFile lock(path + u".lock"_s);
        if (lock.tryLock(1000))
            PrivateFiles::removeStaleTemporaries(
                info.absolutePath(),
                [name = info.fileName()](const QString &entry) { return entry == name; });
    }
    PrivateFiles::moveLinkAside(path);
    PrivateFiles::narrowFile(path);
    const int created = ::open(QFile::encodeName(path).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (created >= 0)
        ::close(created);
    return path;
}

} // namespace

Preferences::Preferences(const QString &filePath, QObject *parent)
    : QObject(parent), m_settings(preparedSettingsFile(filePath), QSettings::IniFormat),
      m_defaults(applicationDefaults())
{
}

Preferences::~Preferences() = default;

Preferences &Preferences::shared()
{
    auto &slot = sharedSlot();
    if (!slot)
        qFatal("the shared preferences were asked for before a store was installed with setShared()");
    return *slot;
}

void Preferences::setShared(std::unique_ptr<Preferences> preferences)
{
    sharedSlot() = std::move(preferences);
}

QString Preferences::filePath() const
{
    return m_settings.fileName();
}

bool Preferences::contains(const QString &key) const
{
    return m_settings.contains(key);
}

QVariant Preferences::value(const QString &key) const
{
    QVariant stored = m_settings.value(key);
    return stored.isValid() ? stored : m_defaults.value(key);
}

bool Preferences::boolValue(const QString &key) const
{
    const QVariant v = value(key);
    // INI files hand everything back as strings; "true"/"1" both mean on.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == u"true" || s == u"yes" || s.toLongLong() != 0;
    }
    return v.toBool();
}

qint64 Preferences::integerValue(const QString &key) const
{
    const QVariant v = value(key);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? static_cast<qint64>(d) : 0;
}

double Preferences::doubleValue(const QString &key) const
{
    bool ok = false;
    const double d = value(key).toDouble(&ok);
    return ok ? d : 0.0;
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
    Q_EMIT valueChanged(key);
}

void Preferences::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
    Q_EMIT valueChanged(key);
}

void Preferences::registerDefault(const QString &key, const QVariant &value)
{
    m_defaults.insert(key, value);
}

void Preferences::sync()
{
    m_settings.sync();
}

} // namespace gorvina
