#pragma once

#include "GlobalHotKeys.h"
#include "GnomeKeybindings.h"

#include <QHash>
#include <QString>

#include <functional>

namespace gorvina {

// Hot keys on GNOME's Wayland session, where key grabs through Xwayland only fire while an X window
// has the focus: each registration also becomes a custom keybinding of GNOME's that runs the
// command-line switch acting as the shortcut, which GNOME fires whatever window has the focus; the
// keybinding goes again when the shortcut is released (cleared, switched off or rebound).
class GnomeHotKeys final : public HotKeyService
{
public:
    // How a registration appears in GNOME's settings and what it runs.
    struct Command
    {
        QString name;
        QString argument;
    };

    // `commandOf` answers for a registration id; an id without an argument gets the grab alone.
    GnomeHotKeys(std::function<Command(int id)> commandOf, QString program);

    bool install() override;
    Handle registerHotKey(int id, std::uint32_t virtualKeyCode, std::uint32_t modifiers) override;
    void unregisterHotKey(Handle handle) override;
    bool keyIsAvailable(std::uint32_t virtualKeyCode) const override;

private:
    GlobalHotKeys m_grabs;
    GnomeKeybindings m_keybindings;
    std::function<Command(int id)> m_commandOf;
    QString m_program;
    // The registration whose combination each id's keybinding holds: a shortcut being rebound is
    // registered anew before its old registration is released.
    QHash<int, Handle> m_boundBy;
    QHash<Handle, int> m_ids;
};

// GNOME's accelerator ("<Primary><Alt>c") for a shortcut in its stored form (a shortcut key code and
// hot-key modifier bits: Command is Ctrl, Option is Alt, Control is Super); empty for a key
// without a keysym.
QString gnomeAccelerator(std::uint32_t virtualKeyCode, std::uint32_t modifiers);
// `program` and `argument` as one command line that GNOME splits as a shell would.
QString gnomeCommandLine(const QString &program, const QString &argument);

} // namespace gorvina
