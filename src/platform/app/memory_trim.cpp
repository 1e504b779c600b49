#include "platform/app/memory_trim.h"

#include <cstdlib> // says which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0); // every arena, the driver's threads' included
#endif
}
