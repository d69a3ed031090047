#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

// The desktop's command-line tools as the end-to-end tests drive them: xdotool for keys, the pointer
// and window names, xwininfo for where a window is.

// Standard output of a program run to its end.
QByteArray runProgram(const QString &program, const QStringList &arguments);
// The same as text without surrounding white space.
QString runText(const QString &program, const QStringList &arguments);

// xdotool complains about windows on every workspace, like the panel, and still succeeds; its
// complaints are shown only when it fails.
bool xdotool(const QStringList &arguments);
// Moves the pointer and returns once the X server has it there.
bool movePointer(QPoint to);
// Moves the pointer from `from` to `to` in `steps` even moves, as a hand drags: each one has reached
// the X server, and this process's own windows have had their turn at it, before the next.
bool movePointerInSteps(QPoint from, QPoint to, int steps);
QString activeWindowName();
// A window's client area in root coordinates.
QRect windowGeometry(const QString &window);
