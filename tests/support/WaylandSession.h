#pragma once

#include <QByteArray>
#include <QString>
#include <QTest>

// The headless Wayland session a test runs in, as scripts/with-wayland starts it.
enum class WaylandCompositor { None, Sway, KWin };

// The session's compositor, from XDG_CURRENT_DESKTOP; None outside a Wayland session.
WaylandCompositor waylandCompositor();
// Why a test that needs a Wayland session cannot run here; empty in one of sway or KWin.
QByteArray noWaylandReason();

// KWin grants its restricted interfaces (fake input, window management, the shell's surface
// position) only to a program whose installed desktop entry declares them; it finds the entry through
// the absolute path in Exec= and the client's executable. Installs such an entry for `binary`, under
// the file name `name`.desktop, into the applications folder KWin reads, and on KWin returns once
// KWin has read it (KWin looks at the folder again at most every 1.5 s). Answers the entry's path,
// empty when it cannot be written or KWin does not take it up within `timeoutMs`.
QString installKdeDesktopEntry(const QString &binary, const QString &name, int timeoutMs = 15000);

// Skips the test function, or every one when used in initTestCase, outside a Wayland session.
#define SKIP_UNLESS_ON_WAYLAND()                                                                             \
    do {                                                                                                     \
        if (const QByteArray skipReason = noWaylandReason(); !skipReason.isEmpty())                          \
            QSKIP(skipReason.constData());                                                                   \
    } while (false)
