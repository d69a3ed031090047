#pragma once

namespace gorvina {

// Synthetic key presses (auto-paste) need a session that can post them (XTest on X11); there is no
// permission prompt on X11, so asking is the same as checking.
bool GorvinaPasteEventsTrusted();
// Asks for the right to send key presses; on X11 the answer is GorvinaPasteEventsTrusted().
bool GorvinaPromptPasteEvents();
// X11 has no accessibility gate: any program of the session may read the focused window.
bool GorvinaAccessibilityTrusted();
// Nothing to ask on X11 while GorvinaAccessibilityTrusted() holds; otherwise explains what is missing.
void GorvinaPromptAccessibility();
// There is no privacy pane to open on Linux, so this explains how auto-paste works here instead.
void OpenAccessibilitySettings();

} // namespace gorvina
