#pragma once

namespace gorvina {

// Hands memory the allocator keeps after large buffers were freed back to the system. The allocator
// keeps it so the next buffers of the same size come without page faults; call this once a burst of
// large buffers (a capture's screen pictures) is over and unlikely to repeat soon.
void returnFreedMemoryToSystem();

// Screen-sized buffers are made on worker threads too (the capture's dimmed copy, encoding, the
// history's picture work), and what a worker frees at the top of a heap of its own is never handed
// back, not even by returnFreedMemoryToSystem. Called once at start, before any thread exists, this
// keeps every thread on the one heap that returnFreedMemoryToSystem empties.
void shareOneHeapAcrossThreads();

} // namespace gorvina
