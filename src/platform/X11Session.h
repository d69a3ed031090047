#pragma once

namespace gorvina::X11Session {

// True when the program runs on an X server (the xcb platform plugin with a live connection).
bool isActive();
// True when the X server offers the XTest extension, through which synthetic key presses are sent.
bool hasXTest();

} // namespace gorvina::X11Session
