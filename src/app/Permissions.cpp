#include "Permissions.h"

#include "Language.h"
#include "Platform.h"
#include "SessionService.h"

#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace gorvina {

bool GorvinaPasteEventsTrusted()
{
    return gorvina::platform().session().canPostKeys();
}

bool GorvinaPromptPasteEvents()
{
    return GorvinaPasteEventsTrusted();
}

bool GorvinaAccessibilityTrusted()
{
    return gorvina::platform().session().isActive();
}

void GorvinaPromptAccessibility()
{
    if (!GorvinaAccessibilityTrusted())
        OpenAccessibilitySettings();
}

void OpenAccessibilitySettings()
{
    // Not modal: the callers (a menu item, the panel's banner) must not be held up by the answer.
    auto *box = new QMessageBox(
        QMessageBox::Information, localized(u"No Automatic Pasting"_s, u"无法自动粘贴"_s),
        localized(
            u"Automatic pasting sends Ctrl+V through the XTest extension of an X11 session. This session "
            "offers no XTest (for example a Wayland session without XWayland), so chosen entries are only "
            "copied; paste them with Ctrl+V."_s,
            u"自动粘贴通过 X11 会话的 XTest 扩展发送 Ctrl+V。当前会话不提供 XTest（例如没有 XWayland 的 "
            u"Wayland "
            "会话），因此选中的条目只会被复制，请按 Ctrl+V 粘贴。"_s),
        QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

} // namespace gorvina
