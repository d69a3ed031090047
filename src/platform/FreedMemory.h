#pragma once

namespace gorvina {

// Hands memory the allocator keeps after large buffers were freed back to the system. The allocator
// keeps it so the next buffers of the same size come without page faults; call this once a burst of
// large buffers (a capture's screen pictures) is over and unlikely to repeat soon.
void returnFreedMemoryToSystem();

// Screen-sized buffers are made on worker threads too (encoding, the history's picture work), and a
// worker's free memory at the top of its own heap is never handed back, not even by
// returnFreedMemoryToSystem. Called once at start, this gives every buffer from a few MiB up its own
// mapping, returned to the system the moment it is freed.
void mapLargeBuffersApart();

} // namespace gorvina
