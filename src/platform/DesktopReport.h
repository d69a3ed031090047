#pragma once

#include "DesktopAbilities.h"

#include <QString>
#include <QStringList>

// The texts that tell the user what this desktop does not allow, in the language of the moment.
namespace gorvina::DesktopReport {

// Why a chosen entry is only copied, and what still works; empty when keys can be posted.
QString pasteUnavailable(const DesktopAbilities &abilities);
// One sentence per thing this desktop does not allow, the most important first; empty when it
// allows everything.
QStringList limitations(const DesktopAbilities &abilities);

} // namespace gorvina::DesktopReport
