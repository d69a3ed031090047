#pragma once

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
QString activeWindowName();
// A window's client area in root coordinates.
QRect windowGeometry(const QString &window);
