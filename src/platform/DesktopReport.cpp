/*
 * Builds the user-facing sentences about what the desktop does not allow, choosing them from the
 * flags and the desktop kind in DesktopAbilities. Each text exists in English and Chinese and goes
 * through localized on every call, so nothing is cached here. The private helpers hold sentences
 * that do not depend on the desktop kind; limitations combines them with pasteUnavailable into a
 * list, and startNotice reuses the clipboard sentence alone.
 */
#include "DesktopReport.h"

#include "Language.h"

using namespace Qt::StringLiterals;

namespace gorvina::DesktopReport {

namespace {

using Desktop = DesktopAbilities::Desktop;

QString clipboardUnseen()
{
    return localized(u"Copies in other programs are seen only while a Gorvina window has the focus: this "
                     "desktop offers no clipboard-manager protocol. On GNOME, start Gorvina with "
                     "QT_QPA_PLATFORM=xcb to run it under Xwayland."_s,
                     u"只有在 Gorvina 窗口获得焦点时才能看到其他程序中的复制：当前桌面不提供剪贴板管理协议。"
                     "在 GNOME 上，请用 QT_QPA_PLATFORM=xcb 启动 Gorvina，让它在 Xwayland 下运行。"_s);
}

QString frontWindowUnknown()
{
    return localized(u"The window you were in is not brought back when the panel closes: this desktop does "
                     "not tell programs which window is in front."_s,
                     u"面板关闭后不会回到之前的窗口：当前桌面不告诉程序哪个窗口在最前面。"_s);
}

QString panelPlacedByDesktop()
{
    return localized(u"The panel opens where the desktop places it, not under the pointer."_s,
                     u"面板出现在桌面安排的位置，而不是鼠标指针下方。"_s);
}

} // namespace

QString pasteUnavailable(const DesktopAbilities &abilities)
{
    // The flag decides before the desktop kind does: a Wlroots desktop that can post keys gets an
    // empty string, and the same desktop without them gets the Wayland text.
    if (abilities.postsKeys)
        return {};
    switch (abilities.desktop) {
    case Desktop::Wlroots:
    case Desktop::Kwin:
    case Desktop::OtherWayland:
        return localized(
            u"No automatic pasting: this desktop lets no program send Ctrl+V (wlroots offers a "
            "virtual keyboard, KWin its fake input to an installed Gorvina). A chosen entry is "
            "still copied; paste it with Ctrl+V."_s,
            u"无法自动粘贴：当前桌面不允许程序发送 Ctrl+V（wlroots 提供虚拟键盘，KWin 向已安装的 "
            "Gorvina 提供模拟输入）。选中的条目仍会被复制，请按 Ctrl+V 粘贴。"_s);
    // These kinds leave the switch for the XTest text below it. With no default label, a compiler
    // that warns about unhandled enum values can point here when a desktop kind is added.
    case Desktop::X11:
    case Desktop::None:
        break;
    }
    return localized(u"No automatic pasting: this desktop offers no XTest to send Ctrl+V. A chosen "
                     "entry is still copied; paste it with Ctrl+V."_s,
                     u"无法自动粘贴：当前桌面没有用来发送 Ctrl+V 的 XTest。选中的条目仍会被复制，"
                     "请按 Ctrl+V 粘贴。"_s);
}

// Reads only the desktop kind, not postsKeys, and its texts state that pasting is not offered. It
// therefore fits only where pasteUnavailable returns a text.
QString pasteExplanation(const DesktopAbilities &abilities)
{
    switch (abilities.desktop) {
    case Desktop::Wlroots:
    case Desktop::Kwin:
    case Desktop::OtherWayland:
        return localized(
            u"Automatic pasting sends Ctrl+V through the Wayland compositor: sway, Hyprland, river and labwc "
            "offer a virtual keyboard, and KWin offers its fake input to the installed Gorvina, whose menu "
            "entry declares it. This desktop offers neither, so chosen entries are only copied; paste them "
            "with Ctrl+V."_s,
            u"自动粘贴通过 Wayland 合成器发送 Ctrl+V：sway、Hyprland、river 和 labwc 提供虚拟键盘，KWin "
            "向已安装且菜单项声明了模拟输入的 Gorvina 提供模拟输入。当前桌面两者都不提供，因此选中的条目只会"
            "被复制，请按 Ctrl+V 粘贴。"_s);
    case Desktop::X11:
    case Desktop::None:
        break;
    }
    return localized(
        u"Automatic pasting sends Ctrl+V through the XTest extension of an X11 session. This session "
        "offers no XTest, so chosen entries are only copied; paste them with Ctrl+V."_s,
        u"自动粘贴通过 X11 会话的 XTest 扩展发送 Ctrl+V。当前会话不提供 XTest，因此选中的条目只会被"
        "复制，请按 Ctrl+V 粘贴。"_s);
}

QString startNotice(const DesktopAbilities &abilities)
{
    // None is tested as well because seesClipboardUnfocused defaults to false, so without a
    // session the notice would otherwise appear.
    if (abilities.desktop == Desktop::None || abilities.seesClipboardUnfocused)
        return {};
    return clipboardUnseen();
}

QStringList limitations(const DesktopAbilities &abilities)
{
    // Without a desktop (offscreen) there is nothing to report on.
    if (abilities.desktop == Desktop::None)
        return {};
    // The order of the checks is the order of the result, most important first.
    QStringList lines;
    if (!abilities.seesClipboardUnfocused)
        lines.append(clipboardUnseen());
    // The front window is mentioned only when keys can be posted, so a desktop lacking both gets
    // just the paste sentence. With all four flags false on OtherWayland, the list holds three
    // lines: clipboard, paste, panel placement.
    if (!abilities.postsKeys)
        lines.append(pasteUnavailable(abilities));
    else if (!abilities.knowsFrontWindow)
        lines.append(frontWindowUnknown());
    if (!abilities.placesPanel)
        lines.append(panelPlacedByDesktop());
    return lines;
}

} // namespace gorvina::DesktopReport
