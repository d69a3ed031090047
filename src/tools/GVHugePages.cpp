/*
 * Allocates big blocks on 2 MiB boundaries and, where MADV_HUGEPAGE exists, asks the kernel for
 * huge pages.
 */
#include "GVHugePages.h"

#include <cstdint>

#include <sys/mman.h>

namespace {

constexpr size_t hugePage = 2 * 1024 * 1024;

} // namespace

void GVAdviseHugePages(const void *data, size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const auto start = reinterpret_cast<uintptr_t>(data);
    // Rounds inward to whole pages within the block: 4 MiB starting at 1 MiB advises only 2 to 4
    // MiB.
    const uintptr_t first = (start + hugePage - 1) & ~(hugePage - 1);
    const uintptr_t last = (start + bytes) & ~(hugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void *GVAllocateLarge(size_t bytes)
{
    void *data = nullptr;
    if (bytes >= hugePage) {
        // aligned_alloc wants a multiple of the alignment, so 3 MiB becomes 4 MiB.
        const size_t rounded = (bytes + hugePage - 1) & ~(hugePage - 1);
        data = std::aligned_alloc(hugePage, rounded);
        if (data)
            GVAdviseHugePages(data, rounded);
    } else {
        // malloc(0) may return null, which would throw below.
        data = std::malloc(bytes > 0 ? bytes : 1);
    }
    if (!data)
        throw std::bad_alloc();
    return data;
}
