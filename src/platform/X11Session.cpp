/*
 * Passes each question straight to the platform's session service and remembers no answer between
 * calls.
 */
#include "X11Session.h"

#include "Platform.h"
#include "SessionService.h"

namespace gorvina::X11Session {

bool isActive()
{
    return platform().session().isActive();
}

bool hasXTest()
{
    return platform().session().canPostKeys();
}

bool primaryButtonHeld()
{
    return platform().session().primaryButtonHeld();
}

} // namespace gorvina::X11Session
