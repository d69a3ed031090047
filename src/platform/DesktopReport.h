#pragma once

#include "DesktopAbilities.h"

#include <QString>
#include <QStringList>

// The texts that tell the user what this desktop does not allow, in the language of the moment.
namespace gorvina::DesktopReport {

// Why a chosen entry is only copied, and what still works; empty when keys can be posted.
QString pasteUnavailable(const DesktopAbilities &abilities);
// The longer explanation behind pasteUnavailable: how automatic pasting works on this kind of desktop
// and why it does not here.
QString pasteExplanation(const DesktopAbilities &abilities);
// What is worth saying once at start: that other programs' copies go unseen while no window of ours
// has the focus (GNOME); empty elsewhere.
QString startNotice(const DesktopAbilities &abilities);
// One sentence per thing this desktop does not allow, the most important first; empty when it
// allows everything, or where no desktop session is reached.
QStringList limitations(const DesktopAbilities &abilities);

} // namespace gorvina::DesktopReport
