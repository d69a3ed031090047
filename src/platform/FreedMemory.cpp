#include "FreedMemory.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace gorvina {

void returnFreedMemoryToSystem()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void mapLargeBuffersApart()
{
#ifdef __GLIBC__
    // A fixed threshold also stops glibc from raising it after each large free, which is what moves
    // screen-sized buffers into the heaps in the first place.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}

} // namespace gorvina
