#pragma once

namespace gorvina {

// Hands memory the allocator keeps after large buffers were freed back to the system. The allocator
// keeps it so the next buffers of the same size come without page faults; call this once a burst of
// large buffers (a capture's screen pictures) is over and unlikely to repeat soon.
void returnFreedMemoryToSystem();

} // namespace gorvina
