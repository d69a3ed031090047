#pragma once

#include "WindowPlacementService.h"

namespace gorvina {

// Where Qt's own window calls work (X11, offscreen): windows open where the program moves them and
// take the focus when asked. Header-only, so every backend can use it.
class QtWindowPlacement final : public WindowPlacementService
{
public:
    bool focusNeedsNewMapping() override { return false; }
    bool placesWindows() override { return true; }
    void floatOnFocusedOutput(QWindow *) override {}
};

} // namespace gorvina
