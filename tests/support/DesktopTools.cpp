/*
 * Runs command-line tools synchronously and turns their output into values. The text helpers build
 * on runProgram(), which ignores the exit status, so a failed tool just yields whatever it
 * printed; xdotool() checks the status itself.
 */
#include "DesktopTools.h"

#include <QProcess>

using namespace Qt::StringLiterals;

QByteArray runProgram(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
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
    // A crash, a non-zero exit code and a timeout all count as failure.
    const bool done = p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!done)
        qWarning("xdotool %s: %s", qPrintable(arguments.join(u' ')), p.readAllStandardError().constData());
    return done;
}

QString activeWindowName()
{
    return runText(u"xdotool"_s, {u"getactivewindow"_s, u"getwindowname"_s});
}

QRect windowGeometry(const QString &window)
{
    QRect rect;
    // Each line is split at its first colon, so "Width: 300" gives the field "Width" and 300.
    // Moving keeps the size and resizing keeps the corner, so the order of the lines does not
    // matter.
    for (const QString &line : runText(u"xwininfo"_s, {u"-id"_s, window}).split(u'\n')) {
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
