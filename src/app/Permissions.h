#pragma once

// Synthetic key presses (auto-paste) need the XTest extension of an X11 session; there is no
// permission prompt on X11, so asking is the same as checking.
bool GorvinaPasteEventsTrusted();
