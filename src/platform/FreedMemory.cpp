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

} // namespace gorvina
