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

bool isTerminal(const RunningWindow &window)
{
    static const QSet<QString> terminals = {
        u"xterm"_s,
        u"uxterm"_s,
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
        u"urxvt"_s,
        u"rxvt"_s,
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
    };
    return terminals.contains(window.className.toLower()) ||
           terminals.contains(window.instanceName.toLower());
}

bool postPaste(const RunningWindow &target)
{
    return platform().keyPoster().postPaste(isTerminal(target) ? PasteKeystroke::ControlShiftV
                                                               : PasteKeystroke::ControlV);
}

} // namespace gorvina::KeyPoster
