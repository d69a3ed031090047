#pragma once

#include <chrono>

// Runs the event loop for `window`: the time something that must not happen is given to happen
// anyway before the test checks that it did not. No condition can end such a wait early; whatever
// is expected to happen is waited for by its condition instead.
void waitBeforeNegativeCheck(std::chrono::milliseconds window);
