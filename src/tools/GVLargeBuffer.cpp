/*
 * Gets raw memory for big buffers, choosing huge-page alignment or the plain heap by size.
 */
#include "GVLargeBuffer.h"

#include <new>

#include <sys/mman.h>

namespace gorvina {

namespace {

constexpr size_t hugePage = 2 * 1024 * 1024;

} // namespace

void *allocateLargeBuffer(size_t bytes)
{
    void *data = nullptr;
    if (bytes >= hugePage) {
        // aligned_alloc wants a multiple of the alignment: 3 MiB becomes 4 MiB.
        const size_t rounded = (bytes + hugePage - 1) & ~(hugePage - 1);
        data = std::aligned_alloc(hugePage, rounded);
#ifdef MADV_HUGEPAGE
        if (data)
            madvise(data, rounded, MADV_HUGEPAGE); // a hint only; the memory is usable either way
#endif
    } else {
        // malloc(0) may return null, which would look like running out of memory below.
        data = std::malloc(bytes > 0 ? bytes : 1);
    }
    if (!data)
        throw std::bad_alloc();
    return data;
}

} // namespace gorvina
