#include "Permissions.h"

#include "DesktopReport.h"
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
    auto *box =
        new QMessageBox(QMessageBox::Information, localized(u"No Automatic Pasting"_s, u"无法自动粘贴"_s),
                        DesktopReport::pasteExplanation(gorvina::platform().abilities()), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

} // namespace gorvina
