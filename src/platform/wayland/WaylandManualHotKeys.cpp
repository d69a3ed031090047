/*
 * Writes the text that tells the user how to bind the shortcuts by hand, one line per binding
 * under a localized heading. On sway the lines are ready-made bindsym lines built from the
 * recorded keys; elsewhere they pair a title and key names with the command to run.
 */
#include "WaylandManualHotKeys.h"

#include "Language.h"
#include "WaylandHotKeysCombination.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The command a key binding runs: the program's name where that finds this very program on the
// search path, else its full path, so the lines work for a copy that is not installed.
QString programCommand()
{
    // Both paths are made canonical before they are compared, so a symbolic link on the search
    // path that leads to this file still counts as this program.
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString name = QFileInfo(own).fileName();
    const QString found = QStandardPaths::findExecutable(name);
    return !found.isEmpty() && QFileInfo(found).canonicalFilePath() == own ? name : own;
}

} // namespace

bool WaylandManualHotKeys::keyIsAvailable(std::uint32_t virtualKeyCode) const
{
    // Modifiers are left at 0 because only the key decides whether a binding can be written.
    return !HotKeyCombination{virtualKeyCode, 0}.swayBinding().isEmpty();
}

QString WaylandManualHotKeys::manualBindingHelp(const std::vector<ManualBinding> &bindings) const
{
    const QString command = programCommand();
    QStringList lines;
    if (m_sway) {
        lines << localized(u"Sway lets no program take global shortcuts. Add these lines to sway's "
                           "configuration (~/.config/sway/config), then reload it with swaymsg reload:"_s,
                           u"Sway 不允许程序注册全局快捷键。请把下面几行加入 sway 的配置文件"
                           "（~/.config/sway/config），再用 swaymsg reload 重新加载："_s);
        for (const ManualBinding &binding : bindings) {
            const QString keys = HotKeyCombination{binding.virtualKeyCode, binding.modifiers}.swayBinding();
            // A key without a keysym gets no line, since bindsym would have no key to name. The
            // three-argument arg() fills all places in one pass, so a "%1" inside a command or
            // argument stays as it is.
            if (!keys.isEmpty())
                lines << u"bindsym %1 exec %2 %3"_s.arg(keys, command, binding.argument);
        }
    } else {
        lines << localized(
            u"This desktop lets no program take global shortcuts. Bind these commands to "
            "the keys in its own keyboard settings:"_s,
            u"此桌面不允许程序注册全局快捷键。请在桌面自己的键盘设置中把这些命令绑定到按键："_s);
        for (const ManualBinding &binding : bindings) {
            lines << u"%1 (%2): %3 %4"_s.arg(binding.title, binding.keysTitle, command, binding.argument);
        }
    }
    return lines.join(u'\n');
}

} // namespace gorvina
