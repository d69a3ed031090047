/*
 * Picks the paste keystroke from a window's names and has the platform's backend send it. The
 * keystroke goes to whatever has the focus, so the target must be in front before postPaste() is
 * called. postPaste() does not ask secureInputEnabled(); that is left to the caller.
 */
#include "KeyPoster.h"

#include "KeyPosterService.h"
#include "Platform.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace gorvina::KeyPoster {

bool secureInputEnabled()
{
    return platform().keyPoster().secureInputEnabled();
}

namespace {

bool classIsOneOf(const RunningWindow &window, const QSet<QString> &names)
{
    // One matching name is enough. Names are compared whole and in lower case, so entries in the
    // lists must be lower case: "XTerm" matches "xterm", "xterm-2" does not.
    return names.contains(window.className.toLower()) || names.contains(window.instanceName.toLower()) ||
           names.contains(window.appId.toLower());
}

} // namespace

PasteKeystroke pasteKeystroke(const RunningWindow &window)
{
    // Known by class as well as by instance: the class stays when the instance is renamed (-name).
    // Wayland programs are known by their app id, often a reversed domain name.
    static const QSet<QString> primaryPasters = {
        u"xterm"_s, u"uxterm"_s, u"urxvt"_s, u"rxvt"_s, u"rxvt-unicode"_s,
    };
    static const QSet<QString> terminals = {
        u"gnome-terminal"_s,
        u"gnome-terminal-server"_s,
        u"konsole"_s,
        u"xfce4-terminal"_s,
        u"mate-terminal"_s,
        u"lxterminal"_s,
        u"qterminal"_s,
        u"terminator"_s,
        u"tilix"_s,
        u"alacritty"_s,
        u"kitty"_s,
        u"st"_s,
        u"st-256color"_s,
        u"terminology"_s,
        u"wezterm"_s,
        u"org.wezfurlong.wezterm"_s,
        u"foot"_s,
        u"guake"_s,
        u"yakuake"_s,
        u"sakura"_s,
        u"kgx"_s,
        u"org.gnome.console"_s,
        u"tilda"_s,
        u"cool-retro-term"_s,
        u"org.gnome.terminal"_s,
        u"org.kde.konsole"_s,
        u"org.kde.yakuake"_s,
        u"com.gexperts.tilix"_s,
        u"org.codeberg.dnkl.foot"_s,
        u"footclient"_s,
        u"io.elementary.terminal"_s,
        u"com.mitchellh.ghostty"_s,
    };
    // Tested first, so a window of class XTerm whose instance was renamed to "kitty" still gets
    // Shift+Insert.
    if (classIsOneOf(window, primaryPasters))
        return PasteKeystroke::ShiftInsert;
    // Unknown or empty names end at Ctrl+V.
    return classIsOneOf(window, terminals) ? PasteKeystroke::ControlShiftV : PasteKeystroke::ControlV;
}

bool postPaste(const RunningWindow &target)
{
    return platform().keyPoster().postPaste(pasteKeystroke(target));
}

} // namespace gorvina::KeyPoster
