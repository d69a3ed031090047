#include "WaylandSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

using namespace Qt::StringLiterals;

WaylandCompositor waylandCompositor()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return WaylandCompositor::None;
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    if (desktop == u"sway"_s)
        return WaylandCompositor::Sway;
    if (desktop == u"KDE"_s)
        return WaylandCompositor::KWin;
    return WaylandCompositor::None;
}

QByteArray noWaylandReason()
{
    return waylandCompositor() == WaylandCompositor::None
               ? QByteArray("needs a Wayland session of sway or KWin (scripts/with-wayland)")
               : QByteArray();
}

namespace {

// Where scripts/with-wayland's KWin looks for desktop entries: the session's own data folder, which a
// test's private home would otherwise hide from the test.
QString applicationsFolder()
{
    return qEnvironmentVariable("GORVINA_WAYLAND_APPLICATIONS");
}

bool writeDesktopEntry(const QString &path, const QString &binary, const QString &name)
{
    // Exec= is split like a shell line; our build paths need no quoting beyond the double quotes.
    if (binary.contains(QRegularExpression(u"[\"`$\\\\]"_s)))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(
        u"[Desktop Entry]\n"
        "Type=Application\n"
        "Name=%1\n"
        "Exec=\"%2\"\n"
        "NoDisplay=true\n"
        "X-KDE-Wayland-Interfaces="
        "org_kde_kwin_fake_input,org_kde_plasma_window_management,org_kde_plasma_shell\n"_s.arg(name, binary)
            .toUtf8());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.commit();
}

// Whether KWin has read every entry installed so far: a copy of the fake-input helper at a path no
// earlier entry named is granted its interface only by an entry KWin read after this call began.
bool kwinHasReadEntries(int timeoutMs)
{
    QTemporaryDir folder;
    const QString probe = folder.filePath(u"gorvina-test-kwin-probe"_s);
    const QString entry = applicationsFolder() + u"/gorvina-test-kwin-probe.desktop"_s;
    if (!folder.isValid() || !QFile::copy(QString::fromUtf8(GORVINA_TEST_FAKE_INPUT_KEYS), probe) ||
        !writeDesktopEntry(entry, probe, u"gorvina-test-kwin-probe"_s))
        return false;
    bool granted = false;
    for (QDeadlineTimer deadline(timeoutMs); !granted && !deadline.hasExpired();) {
        QProcess process;
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(probe, {});
        granted = process.waitForFinished(5000) && process.exitStatus() == QProcess::NormalExit &&
                  process.exitCode() == 0;
        if (!granted)
            QThread::msleep(100);
    }
    QFile::remove(entry);
    return granted;
}

} // namespace

QString installKdeDesktopEntry(const QString &binary, const QString &name, int timeoutMs)
{
    const QString canonical = QFileInfo(binary).canonicalFilePath();
    const QString folder = applicationsFolder();
    if (canonical.isEmpty() || folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString path = folder + u'/' + name + u".desktop"_s;
    if (!writeDesktopEntry(path, canonical, name))
        return {};
    if (waylandCompositor() == WaylandCompositor::KWin && !kwinHasReadEntries(timeoutMs))
        return {};
    return path;
}
