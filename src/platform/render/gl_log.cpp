// Once-only failure reports.
#include "platform/render/gl_log.h"

#include <cstdio>

void TGlLog::Once(const std::string& what) {
  if (!seen_.insert(what).second) return;
  std::fprintf(stderr, "rondelo: %s\n", what.c_str());
}
