#include "platform/app/renderer_threads.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

void LimitSoftwareRendererThreads(int width, int height) {
  const int threads = SoftwareRendererThreads(width, height, SDL_GetCPUCount());
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}
