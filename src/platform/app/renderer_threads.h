// How many threads Mesa's software renderer may draw with, chosen for the window's size and set
// before the driver is loaded.
#pragma once

#include <algorithm>

// Mesa's software renderer draws each pass on as many threads as it loaded with and wakes them all,
// however little the pass draws; with none, the game's own thread draws, which costs least. A
// larger window needs threads to draw a frame that changes everywhere (the home screen's turning
// table) inside a tick of 10 ms. The count is fixed when the driver loads, so it is chosen for the
// size the window opens at, and the host loads the driver again once a window has grown into a
// larger step (never back down): few steps, since each one crossed costs a window made again.
// Measured side by side at every size (docs/performance.md): none up to SmallestStep pixels (the
// design size and a little more), MiddleThreads up to MiddleStep pixels (twice the design's width
// and height), LargeThreads beyond (a maximised or full screen window); never more threads than the
// CPUs the process may run on, and none on a single CPU.
constexpr long long SmallestStep = 250000, MiddleStep = 1000000;
constexpr int MiddleThreads = 4, LargeThreads = 8;
inline int SoftwareRendererThreads(int width, int height, int cpus) {
  const long long pixels = (long long)std::max(width, 1) * std::max(height, 1);
  const int wanted = pixels <= SmallestStep ? 0 : pixels <= MiddleStep ? MiddleThreads : LargeThreads;
  return cpus > 1 ? std::min(wanted, cpus) : 0;
}

// The host's mark for a count it did not choose (the player's, or a driver that takes none).
constexpr int NoChosenThreads = -1;

// The CPUs this process may run on (its affinity, as taskset or a container's cpuset limit it),
// not the machine's count; SDL's count when the system does not say.
int UsableCpus();
// That count for a window of width x height pixels on the CPUs this process may use.
int SoftwareRendererThreadsFor(int width, int height);
// Sets that count for a window of width x height pixels and returns it, unless the player chose one:
// that stands, and NoChosenThreads is returned. Hardware drivers ignore the setting. Call before the first
// window or GL context is made.
int LimitSoftwareRendererThreads(int width, int height);
// Sets the count anew, over the one set above; the driver takes it when it loads again.
void SetSoftwareRendererThreads(int threads);
