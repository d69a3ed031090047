/*
 * Follows a window program through the lines it prints: readReports folds them into m_active and
 * m_text, so only the latest state is kept. Both public waits go through waitFor, which alternates
 * between reading reports and testing a condition until it holds, time runs out or the program
 * ends.
 */
#include "WaylandPasteTarget.h"

#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

WaylandPasteTarget::WaylandPasteTarget()
{
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QString::fromUtf8(GORVINA_TEST_WAYLAND_TEXT_WINDOW), {});
}

WaylandPasteTarget::~WaylandPasteTarget()
{
    close();
}

bool WaylandPasteTarget::waitUntilActive(int timeoutMs)
{
    return waitFor([this] { return m_active; }, timeoutMs);
}

bool WaylandPasteTarget::waitForText(const QString &text, int timeoutMs)
{
    return waitFor([this, &text] { return m_text == text; }, timeoutMs);
}

QString WaylandPasteTarget::text()
{
    readReports();
    return m_text;
}

void WaylandPasteTarget::close()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

void WaylandPasteTarget::readReports()
{
    while (m_process.canReadLine()) {
        // Only the newline goes, not other white space, so spaces at the end of the field's text
        // survive.
        const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
        if (line == u"active"_s)
            m_active = true;
        else if (line == u"inactive"_s)
            m_active = false;
        else if (line.startsWith(u"text:"_s))
            m_text = line.mid(5);
    }
}

bool WaylandPasteTarget::waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // Reports are read and tested before the deadline, so a timeout of 0 still checks once and the
    // last lines of an ended program count.
    for (QDeadlineTimer deadline(timeoutMs);;) {
        readReports();
        if (condition())
            return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
}
