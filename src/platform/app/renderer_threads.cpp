#include "platform/app/renderer_threads.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

void LimitSoftwareRendererThreads() {
  const int threads = std::max(1, std::min(6, SDL_GetCPUCount()));
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}
