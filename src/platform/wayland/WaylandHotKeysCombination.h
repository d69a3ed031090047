#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace gorvina {

// A shortcut in its stored form (a shortcut key code and hot-key modifier bits: Command is Ctrl,
// Option is Alt, Control is Super) and in the forms Wayland desktops read: the Qt key code with its
// modifiers that KDE's global shortcuts hold, and the xkb names of a sway key binding.
struct HotKeyCombination
{
    std::uint32_t virtualKeyCode = 0;
    std::uint32_t modifiers = 0;

    // The Qt key code with modifiers, 0 for a key Qt has no code for.
    int qtKeyCode() const;
    // The combination of a Qt key code with modifiers; none for a key without a shortcut key code.
    static std::optional<HotKeyCombination> fromQtKeyCode(int keyCode);
    // The combination as sway's bindsym reads it ("Mod4+Ctrl+a"); empty for a key without a keysym.
    QString swayBinding() const;
};

} // namespace gorvina
