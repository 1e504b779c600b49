// How many threads Mesa's software renderer may draw with, chosen for the window's size and set
// before the driver is loaded.
#pragma once

#include <algorithm>

// Mesa's software renderer draws each pass on as many threads as there are CPUs and wakes them all,
// however little the pass draws, so fewer threads cost far less CPU a frame. A larger window needs
// more of them to draw a frame that changes everywhere inside a tick of 10 ms: two held that for a
// window of 0.19 million pixels, six for one of 0.75 million. The count is fixed when the driver
// loads, so it is chosen for the size the window opens at (and the host loads the driver again for
// a window that grew past it): one thread per 124,200 pixels, two at least, six at most (as many
// as were ever measured to help), and no more than the CPUs the process may run on.
inline int SoftwareRendererThreads(int width, int height, int cpus) {
  constexpr long long PixelsPerThread = 124200;
  const long long pixels = (long long)std::max(width, 1) * std::max(height, 1);
  const long long wanted = std::clamp((pixels + PixelsPerThread - 1) / PixelsPerThread, 2LL, 6LL);
  return std::max(1, std::min(int(wanted), cpus));
}

// The CPUs this process may run on (its affinity, as taskset or a container's cpuset limit it),
// not the machine's count; SDL's count when the system does not say.
int UsableCpus();
// That count for a window of width x height pixels on the CPUs this process may use.
int SoftwareRendererThreadsFor(int width, int height);
// Sets that count for a window of width x height pixels and returns it, unless the player chose one:
// that stands, and 0 is returned. Hardware drivers ignore the setting. Call before the first window
// or GL context is made.
int LimitSoftwareRendererThreads(int width, int height);
// Sets the count anew, over the one set above; the driver takes it when it loads again.
void SetSoftwareRendererThreads(int threads);
