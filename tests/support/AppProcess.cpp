/*
 * Launches copies of a program in one shared home and searches their merged output for text. Each
 * started process stays owned by m_processes, so the returned pointers die with this object. The
 * text read so far is kept on the process itself, which lets the output functions be static.
 */
#include "AppProcess.h"

#include <QDeadlineTimer>
#include <QDir>

using namespace Qt::StringLiterals;

AppProcess::AppProcess(const QString &binary) : m_binary(binary)
{
    QDir(m_home.path()).mkpath(u"runtime"_s);
    // The XDG rules require a runtime folder that its owner alone can access, whatever the umask.
    QFile::setPermissions(m_home.filePath(u"runtime"_s),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

AppProcess::~AppProcess()
{
    // This runs before m_home is destroyed, so the processes are asked to end while their home
    // still exists.
    for (auto &p : m_processes) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
    }
}

QProcessEnvironment AppProcess::environment() const
{
    QProcessEnvironment env = m_home.environment();
    env.insert(u"XDG_RUNTIME_DIR"_s, m_home.filePath(u"runtime"_s));
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"disabled:"_s);
    // In a Wayland session the program needs the session's compositor and bus; the display's name is
    // made absolute because the program's runtime folder is its own.
    if (const QString display = qEnvironmentVariable("WAYLAND_DISPLAY"); !display.isEmpty()) {
        env.insert(u"WAYLAND_DISPLAY"_s,
                   QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absoluteFilePath(display));
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
    }
    env.insert(u"QT_LOGGING_RULES"_s, u"gorvina.*.info=true;qt.qpa.*=false"_s);
    env.insert(u"LANG"_s, u"en_US.UTF-8"_s);
    env.insert(u"LC_ALL"_s, u"en_US.UTF-8"_s);
    return env;
}

QProcess *AppProcess::start(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(m_binary, arguments);
    process->waitForStarted(5000);
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

QString AppProcess::output(QProcess *process)
{
    // readAll drains the buffer, so earlier text is kept in a property; a match split across two
    // reads is still found.
    const QByteArray fresh = process->readAll();
    QByteArray all = process->property("collected").toByteArray() + fresh;
    process->setProperty("collected", all);
    return QString::fromUtf8(all);
}

bool AppProcess::waitForOutput(QProcess *process, const QString &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (output(process).contains(text))
            return true;
        if (process->state() == QProcess::NotRunning)
            return output(process).contains(text);
        // Waits in slices so the exit check repeats: with 250 ms left, about 100, 100 and 50. The
        // minimum of 1 keeps a negative value, meaning no limit, out.
        process->waitForReadyRead(
            static_cast<int>(qMax<qint64>(1, qMin<qint64>(100, deadline.remainingTime()))));
    }
    return output(process).contains(text);
}
