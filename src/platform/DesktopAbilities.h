#pragma once

namespace gorvina {

// What this desktop lets the program do, as the backend found it at start: the settings window and
// the panel's banner say what is missing (DesktopReport builds their texts).
struct DesktopAbilities
{
    enum class Desktop {
        X11,
        // sway, Hyprland, river, labwc and other compositors offering wlroots' protocols.
        Wlroots,
        Kwin,
        // A Wayland compositor offering none of the protocols used here (GNOME's).
        OtherWayland,
        // No desktop session this program talks to.
        None,
    };

    Desktop desktop = Desktop::None;
    // Other programs' copies are seen while no window of ours has the focus.
    bool seesClipboardUnfocused = false;
    // The paste keystroke can be sent to another program's window.
    bool postsKeys = false;
    // The window in front is known, so it is brought back after the panel and pasted into.
    bool knowsFrontWindow = false;
    // The panel opens where the program puts it (under the pointer); otherwise the desktop places it.
    bool placesPanel = false;

    friend bool operator==(const DesktopAbilities &, const DesktopAbilities &) = default;
};

} // namespace gorvina
