#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

namespace gorvina {

// Which display protocol Qt is started on. In a Wayland session Gorvina serves Wayland natively, so
// Qt is asked for its wayland platform first (xcb after it, for a session whose compositor Qt cannot
// reach), except on GNOME, whose Xwayland serves Gorvina better (xcb first there); the user's own choice,
// QT_QPA_PLATFORM or -platform, always wins.
class DisplayChoice
{
public:
    // `argv` as given to main; the arguments to start Qt with are then argc()/argv().
    DisplayChoice(int argc, char *argv[]);
    DisplayChoice(const DisplayChoice &) = delete;
    DisplayChoice &operator=(const DisplayChoice &) = delete;

    // Qt keeps a reference to the count and may shorten the list, so both live here.
    int &argc() { return m_argc; }
    char **argv() { return m_pointers.data(); }

private:
    QList<QByteArray> m_arguments;
    std::vector<char *> m_pointers;
    int m_argc = 0;
};

} // namespace gorvina
