#pragma once

#include "ChannelMessage.h"
#include "TerminalCommand.h"

namespace gorvina {

// What `gorvina screenshot` prints, wherever it runs: the screen list, or the PNG of the desktop or
// of one screen (which the terminal's side writes where --output says). Putting the picture on the
// clipboard is the caller's: only the running copy can keep it there.
ChannelReply screenshotReply(const ScreenshotCommand &command);

// The refusal of a screenshot while the tool is switched off in the settings.
ChannelReply screenshotSwitchedOff();

} // namespace gorvina
