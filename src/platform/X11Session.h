#pragma once

namespace gorvina::X11Session {

// True when the program runs on an X server (the xcb platform plugin with a live connection).
bool isActive();
// True when the X server offers the XTest extension, through which synthetic key presses are sent.
bool hasXTest();
// True while the primary mouse button is held down anywhere on the screen, also over other
// programs' windows. False off X11.
bool primaryButtonHeld();

} // namespace gorvina::X11Session
