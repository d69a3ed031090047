#pragma once

#include "SessionService.h"

namespace gorvina {

// The X server Qt is connected to.
class X11SessionFacts final : public SessionService
{
public:
    bool isActive() override;
    // XTest is the extension through which synthetic key presses are sent.
    bool canPostKeys() override;
    bool primaryButtonHeld() override;
};

} // namespace gorvina
