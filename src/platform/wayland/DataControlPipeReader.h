#pragma once

#include "ClipboardService.h"

#include <functional>

namespace gorvina {

// Waits until `fd` can be read or its writer has closed it; false when `deadline` passed first.
using WaitForPipe = std::function<bool(int fd, ClipboardService::Clock::time_point deadline)>;

// Reads what another program writes into the pipe `fd` (non-blocking) until it closes its end, with
// the limits of a clipboard read: given up after `idleLimit` without a byte or at `deadline`, and cut
// at `maxBytes` (refused unless `keepPrefix`). A transfer over the limit is stopped there: on Wayland
// every read has a pipe of its own, so leaving one does not confuse the next.
ClipboardService::Result readDataControlPipe(int fd, const ClipboardService::Limits &limits,
                                             const WaitForPipe &waitForPipe);

} // namespace gorvina
