#include "platform/app/settled_size_trim.h"

#include <cstdlib> // says which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool TSettledSizeTrim::Poll(double now) {
  if (!pending_ || now - changedAt_ < SettleSeconds) return false;
  pending_ = false;
#if defined(__GLIBC__)
  malloc_trim(0); // every arena, the driver's threads' included
#endif
  return true;
}
