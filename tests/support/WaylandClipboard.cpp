/*
 * Drives the session's clipboard through child processes and turns their exit status and output
 * into return values. The wl-copy and wl-paste functions each run one process and keep no state
 * between calls. SilentClipboardOwner keeps its helper running instead and gathers the helper's
 * output in m_reports, which only grows, so its queries search everything reported since the
 * start.
 */
#include "WaylandClipboard.h"

#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

bool wlCopy(const QByteArray &data, const QString &mimeType)
{
    QProcess copy;
    // The process left behind inherits these; a pipe to this test would stay open as long as it.
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments;
    if (!mimeType.isEmpty())
        arguments << u"--type"_s << mimeType;
    copy.start(u"wl-copy"_s, arguments);
    if (!copy.waitForStarted())
        return false;
    copy.write(data);
    // wl-copy reads its input up to the end, so with the channel left open it would keep reading
    // and the wait below would time out.
    copy.closeWriteChannel();
    return copy.waitForFinished(10000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0;
}

std::optional<QByteArray> wlPaste(const QString &mimeType, int timeoutMs)
{
    QProcess paste;
    QStringList arguments{u"--no-newline"_s};
    if (!mimeType.isEmpty())
        arguments << u"--type"_s << mimeType;
    paste.start(u"wl-paste"_s, arguments);
    // False also when wl-paste could not be started, so that case gives nothing as well.
    if (!paste.waitForFinished(timeoutMs)) {
        paste.kill();
        paste.waitForFinished();
        return std::nullopt;
    }
    if (paste.exitStatus() != QProcess::NormalExit || paste.exitCode() != 0)
        return std::nullopt;
    return paste.readAllStandardOutput();
}

QStringList wlPasteTypes(int timeoutMs)
{
    QProcess paste;
    paste.start(u"wl-paste"_s, {u"--list-types"_s});
    if (!paste.waitForFinished(timeoutMs)) {
        paste.kill();
        paste.waitForFinished();
        return {};
    }
    if (paste.exitStatus() != QProcess::NormalExit || paste.exitCode() != 0)
        return {};
    // The newline after the last type would otherwise leave an empty entry.
    return QString::fromUtf8(paste.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

SilentClipboardOwner::SilentClipboardOwner(const QStringList &mimeTypes)
{
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QString::fromUtf8(GORVINA_TEST_SILENT_OWNER), mimeTypes);
    // The newline in the pattern keeps a half-received line from counting.
    for (QDeadlineTimer deadline(10000); !m_reports.contains("owned\n") && !deadline.hasExpired();) {
        if (!m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        readReports();
    }
}

SilentClipboardOwner::~SilentClipboardOwner()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(3000);
}

bool SilentClipboardOwner::ownsSelection()
{
    readReports();
    // Reports stay in m_reports, so one replacement makes this false for good.
    return m_reports.contains("owned\n") && !m_reports.contains("replaced\n") &&
           m_process.state() == QProcess::Running;
}

QStringList SilentClipboardOwner::askedTypes()
{
    readReports();
    QStringList types;
    // A type asked for twice is listed twice; "asked:text/plain" gives "text/plain".
    for (const QByteArray &line : m_reports.split('\n')) {
        if (line.startsWith("asked:"))
            types << QString::fromUtf8(line.mid(6));
    }
    return types;
}

void SilentClipboardOwner::readReports()
{
    // Takes in what has arrived without waiting for more; QTRY_ loops call this between event rounds.
    m_process.waitForReadyRead(0);
    m_reports += m_process.readAllStandardOutput();
}
