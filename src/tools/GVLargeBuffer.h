#pragma once

#include <cstddef>
#include <cstdlib>

namespace gorvina {

// Memory of 2 MiB and more starts on a 2 MiB boundary and is offered to the kernel for huge pages.
// A fresh process pays a page fault per 4 KiB it touches, which on virtual machines costs about as
// much as decoding the bytes; with huge pages a 2 MiB input takes a couple of faults. Smaller
// requests are ordinary. Release with std::free; throws std::bad_alloc when memory runs out.
void *allocateLargeBuffer(size_t bytes);

// The same for the containers of a parsed document, whose nodes of a 2 MiB text fill several
// megabytes that are written once, front to back.
template <typename T> struct GVLargeAllocator
{
    using value_type = T;

    GVLargeAllocator() = default;
    template <typename U> GVLargeAllocator(const GVLargeAllocator<U> &) {}

    T *allocate(size_t count) { return static_cast<T *>(allocateLargeBuffer(count * sizeof(T))); }
    void deallocate(T *data, size_t) { std::free(data); }

    template <typename U> bool operator==(const GVLargeAllocator<U> &) const { return true; }
};

} // namespace gorvina
