// The wait: SDL's timed wait for all but the last two milliseconds, where its millisecond clock
// could wake us early or late, then one nanosleep to the deadline.
#include "platform/app/sdl_pacing.h"

#include <cerrno>
#include <ctime>

namespace {

// Below this SDL's wait is not trusted to the deadline; a sleep this short delays input unnoticeably.
constexpr double PreciseSleepSeconds = 0.002;

void SleepSeconds(double seconds) {
  timespec left{time_t(seconds), long((seconds - double(time_t(seconds))) * 1e9)};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

} // namespace

bool WaitEventUntil(Uint64 due, SDL_Event& e) {
  const double frequency = double(SDL_GetPerformanceFrequency());
  for (;;) {
    if (SDL_PollEvent(&e)) return true;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= due) return false;
    const double left = double(due - now) / frequency;
    if (left <= PreciseSleepSeconds) {
      SleepSeconds(left);
      return false;
    }
    // Whole milliseconds that leave between one and two for the precise part.
    if (SDL_WaitEventTimeout(&e, int((left - PreciseSleepSeconds) * 1000) + 1)) return true;
  }
}
