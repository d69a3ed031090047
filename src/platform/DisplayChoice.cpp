#include "DisplayChoice.h"

#include <QtGlobal>

#include <cstring>

namespace gorvina {

namespace {

bool userChosePlatform(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0 ||
            std::strncmp(argv[i], "-platform=", 10) == 0)
            return true;
    }
    return false;
}

bool inWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

// GNOME's compositor offers none of the protocols the Wayland backend watches the clipboard, posts
// keys or places windows with, while its Xwayland bridges the clipboard both ways: there Gorvina is
// an X client, served whole by the X11 backend.
bool onGnomeWithXwayland()
{
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return desktops.contains("GNOME") && !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

DisplayChoice::DisplayChoice(int argc, char *argv[])
{
    for (int i = 0; i < argc; ++i)
        m_arguments.append(QByteArray(argv[i]));
    if (argc > 0 && inWaylandSession() && !userChosePlatform(argc, argv)) {
        m_arguments.insert(1, onGnomeWithXwayland() ? QByteArray("xcb;wayland") : QByteArray("wayland;xcb"));
        m_arguments.insert(1, QByteArray("-platform"));
    }
    for (QByteArray &argument : m_arguments)
        m_pointers.push_back(argument.data());
    m_argc = static_cast<int>(m_arguments.size());
    m_pointers.push_back(nullptr);
}

} // namespace gorvina
