#pragma once

#include <cstddef>
#include <cstdlib>

namespace gorvina {

// Memory of 2 MiB and more starts on a 2 MiB boundary and is offered to the kernel for huge pages.
// A fresh process pays a page fault per 4 KiB it touches, which on virtual machines costs about as
// much as decoding the bytes; with huge pages a 2 MiB input takes a couple of faults. Smaller
// requests are ordinary. Release with std::free; throws std::bad_alloc when memory runs out.
void *allocateLargeBuffer(size_t bytes);

} // namespace gorvina
