/*
 * Starts one command-line program per call, blocks until it ends and turns what it printed into Qt
 * values. The pointer, window-name and geometry queries all parse the trimmed text from runText,
 * while pointer moves go through xdotool(), which judges the exit status instead of the output.
 */
#include "DesktopTools.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

QByteArray runProgram(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Waits at most QProcess's default 30 seconds and runs no event loop meanwhile; a program that
    // cannot start yields an empty array.
    p.waitForFinished();
    return p.readAllStandardOutput();
}

QString runText(const QString &program, const QStringList &arguments)
{
    return QString::fromUtf8(runProgram(program, arguments)).trimmed();
}

bool xdotool(const QStringList &arguments)
{
    QProcess p;
    p.start(u"xdotool"_s, arguments);
    const bool done = p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!done)
        qWarning("xdotool %s: %s", qPrintable(arguments.join(u' ')), p.readAllStandardError().constData());
    return done;
}

namespace {

// Where the X server has the pointer; xdotool prints "x:100 y:200 screen:0 window:...".
QPoint pointerLocation()
{
    const QStringList fields = runText(u"xdotool"_s, {u"getmouselocation"_s}).split(u' ');
    if (fields.size() < 2 || !fields[0].startsWith(u"x:") || !fields[1].startsWith(u"y:"))
        return {-1, -1};
    return {fields[0].mid(2).toInt(), fields[1].mid(2).toInt()};
}

} // namespace

bool movePointer(QPoint to)
{
    // The server queues XTest input with the rest and moves the pointer when it takes the queue, so
    // the move is awaited rather than assumed done when xdotool returns.
    return xdotool({u"mousemove"_s, QString::number(to.x()), QString::number(to.y())}) &&
           QTest::qWaitFor([to] { return pointerLocation() == to; }, 10000);
}

bool movePointerInSteps(QPoint from, QPoint to, int steps)
{
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing keeps rounding errors from adding up, and the last step
        // lands exactly on `to`: x from 0 to 10 in 4 steps gives 3, 5, 8, 10.
        if (!movePointer(from + (to - from) * step / steps))
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

QString activeWindowName()
{
    return runText(u"xdotool"_s, {u"getactivewindow"_s, u"getwindowname"_s});
}

QRect windowGeometry(const QString &window)
{
    QRect rect;
    for (const QString &line : runText(u"xwininfo"_s, {u"-id"_s, window}).split(u'\n')) {
        // A line such as "  Width: 300" splits at its first colon into "Width" and 300. The move
        // calls keep the size and the set calls keep the corner, so line order does not matter.
        const QString field = line.section(u':', 0, 0).trimmed();
        const int value = line.section(u':', 1).trimmed().toInt();
        if (field == u"Absolute upper-left X")
            rect.moveLeft(value);
        else if (field == u"Absolute upper-left Y")
            rect.moveTop(value);
        else if (field == u"Width")
            rect.setWidth(value);
        else if (field == u"Height")
            rect.setHeight(value);
    }
    return rect;
}
