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

void shareOneHeapAcrossThreads()
{
#ifdef __GLIBC__
    // A few workers allocate rarely; sharing one heap costs them nothing measurable, and freed
    // screen-sized buffers stay reusable by the next capture instead of being mapped afresh.
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace gorvina
