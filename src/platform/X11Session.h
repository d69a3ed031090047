#pragma once

// Kept only for the clipboard panel, which still names these; everything else asks
// platform().session() (SessionService), which answers for whichever session the program runs in.
namespace gorvina::X11Session {

// platform().session().isActive()
bool isActive();
// platform().session().canPostKeys()
bool hasXTest();
// platform().session().primaryButtonHeld()
bool primaryButtonHeld();

} // namespace gorvina::X11Session
