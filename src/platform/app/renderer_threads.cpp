/*
 * Counts the CPUs open to this process, derives a thread count from them and the window's pixels,
 * and hands it to the driver through an environment variable.
 */
#include "platform/app/renderer_threads.h"

#include <SDL.h>
#include <sched.h>

#include <cstdlib>
#include <string>

int UsableCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return SDL_GetCPUCount();
}

int SoftwareRendererThreadsFor(int width, int height) {
  return SoftwareRendererThreads(width, height, UsableCpus());
}

int LimitSoftwareRendererThreads(int width, int height) {
  // Only presence counts, so after one call has set it, another returns NoChosenThreads.
  if (std::getenv("LP_NUM_THREADS")) return NoChosenThreads;
  const int threads = SoftwareRendererThreadsFor(width, height);
  SetSoftwareRendererThreads(threads);
  return threads;
}

void SetSoftwareRendererThreads(int threads) {
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
}
