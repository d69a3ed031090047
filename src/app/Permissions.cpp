#include "Permissions.h"

#include "X11Session.h"

bool GorvinaPasteEventsTrusted()
{
    return gorvina::X11Session::hasXTest();
}
