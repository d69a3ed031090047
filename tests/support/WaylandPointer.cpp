/*
 * Moves the pointer by sending text commands to a helper process and waiting for its answer to
 * each. On KWin the constructor installs the desktop entry before it starts the helper, which
 * needs it. A failure in either step leaves m_error set, and send() then refuses every command.
 * moveTo and drag are built on send().
 */
#include "WaylandPointer.h"

#include "WaylandSession.h"

#include <QDeadlineTimer>

using namespace Qt::StringLiterals;

namespace {

// The helper's answer line; empty when none came in time.
QByteArray answer(QProcess &helper, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!helper.canReadLine() && !deadline.hasExpired() && helper.state() == QProcess::Running)
        helper.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    // Checked again, since the line may have come together with the helper's exit.
    return helper.canReadLine() ? helper.readLine().trimmed() : QByteArray();
}

} // namespace

WaylandPointer::WaylandPointer(QSize layoutSize) : m_layoutSize(layoutSize)
{
    if (waylandCompositor() == WaylandCompositor::None) {
        m_error = QString::fromLatin1(noWaylandReason());
        return;
    }
    // KWin grants fake input only through an installed desktop entry.
    if (waylandCompositor() == WaylandCompositor::KWin &&
        installKdeDesktopEntry(QString::fromUtf8(GORVINA_TEST_WAYLAND_POINTER),
                               u"gorvina-test-wayland-pointer"_s)
            .isEmpty()) {
        m_error = u"KWin did not take up the pointer helper's desktop entry"_s;
        return;
    }
    start();
}

WaylandPointer::~WaylandPointer()
{
    if (m_helper.state() == QProcess::NotRunning)
        return;
    // The end of its input makes the helper leave its read loop and exit by itself; kill is for
    // one that does not.
    m_helper.closeWriteChannel();
    if (!m_helper.waitForFinished(3000)) {
        m_helper.kill();
        m_helper.waitForFinished(3000);
    }
}

bool WaylandPointer::start()
{
    // Standard output carries the answers, so error messages go to the test's own standard error.
    m_helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_helper.start(QString::fromUtf8(GORVINA_TEST_WAYLAND_POINTER),
                   {QString::number(m_layoutSize.width()), QString::number(m_layoutSize.height())});
    if (!m_helper.waitForStarted(5000) || answer(m_helper) != "ready") {
        m_error = u"the pointer helper did not start"_s;
        return false;
    }
    return true;
}

bool WaylandPointer::send(const QByteArray &command)
{
    if (!m_error.isEmpty())
        return false;
    m_helper.write(command + '\n');
    return answer(m_helper) == "done";
}

bool WaylandPointer::moveTo(QPoint to)
{
    return send("move " + QByteArray::number(to.x()) + ' ' + QByteArray::number(to.y()));
}

bool WaylandPointer::drag(QPoint from, QPoint to, int steps)
{
    if (!moveTo(from) || !send("down"))
        return false;
    // Multiplying before dividing makes the last step land exactly on `to`: (0,0) to (100,50) in
    // 10 steps gives (10,5), (20,10) and so on to (100,50).
    for (int i = 1; i <= steps; ++i) {
        if (!moveTo(from + (to - from) * i / steps))
            return false;
    }
    return send("up");
}
