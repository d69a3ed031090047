#pragma once

#include "DesktopSettingsService.h"

namespace gorvina {

// The desktop's settings files under the XDG config folders. KDE keeps its animation speed in
// kdeglobals; GNOME keeps "enable-animations" in dconf's binary database, which is not read, so under
// GNOME the answer stays "not reduced".
class XdgDesktopSettings final : public DesktopSettingsService
{
public:
    bool reduceMotion() const override;
};

} // namespace gorvina
