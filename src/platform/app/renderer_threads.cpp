/*
 * Passes the thread count to Mesa's software renderer through the LP_NUM_THREADS environment
 * variable.
 */
#include "platform/app/renderer_threads.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

int SoftwareRendererThreadsFor(int width, int height) {
  return SoftwareRendererThreads(width, height, SDL_GetCPUCount());
}

int LimitSoftwareRendererThreads(int width, int height) {
  // A count set earlier by this program also stands, so a second call returns 0.
  if (std::getenv("LP_NUM_THREADS")) return 0;
  const int threads = SoftwareRendererThreadsFor(width, height);
  SetSoftwareRendererThreads(threads);
  return threads;
}

void SetSoftwareRendererThreads(int threads) {
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
}
