#pragma once

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

// KWin hands screen pictures (ScreenShot2) only to a program whose installed desktop entry declares
// the interface; KWin finds the entry by the absolute path in Exec=. Installs such an entry for
// `binary` as `name`.desktop into the session's applications folder (scripts/with-wayland's
// GORVINA_WAYLAND_APPLICATIONS); false when it cannot be written.
inline bool installKdeScreenshotEntry(const QString &binary, const QString &name)
{
    using namespace Qt::StringLiterals;
    const QString folder = qEnvironmentVariable("GORVINA_WAYLAND_APPLICATIONS");
    const QString canonical = QFileInfo(binary).canonicalFilePath();
    if (folder.isEmpty() || canonical.isEmpty() || canonical.contains(u'"'))
        return false;
    QSaveFile file(folder + u'/' + name + u".desktop"_s);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(u"[Desktop Entry]\nType=Application\nName=%1\nExec=\"%2\"\nNoDisplay=true\n"
               "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n"_s.arg(name, canonical)
                   .toUtf8());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.commit();
}
