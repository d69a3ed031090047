#pragma once

namespace gorvina {

// Display options the user chose for the whole desktop, which our panels follow.
class DesktopSettingsService
{
public:
    virtual ~DesktopSettingsService() = default;

    // The desktop's animations are switched off; false when the setting cannot be read.
    virtual bool reduceMotion() const = 0;
};

} // namespace gorvina
