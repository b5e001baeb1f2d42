/*
 * Returns freed heap pages to the system through glibc's malloc_trim; with any other C library it
 * does nothing.
 */
#include "platform/memoryreturn.h"

#include <malloc.h>

void giveFreedMemoryBack() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
