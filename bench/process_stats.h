// What the whole-process measuring programs report about themselves: the time from exec to a moment
// (their first presented frame), CPU seconds spent by every thread so far (the GL driver's own
// threads included), and peak resident memory. Linux only; header-only, shared by the drivers.
#pragma once

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

inline double ClockSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// When the process was exec'd, on CLOCK_REALTIME: given by the launcher (bash's $EPOCHREALTIME taken
// just before exec, microseconds), else from /proc/self/stat, whose start time counts whole kernel
// clock ticks (10 ms), too coarse to compare start-ups but right to within a tick.
class TExecClock {
public:
  explicit TExecClock(double launchedAtRealtime) {
    if (launchedAtRealtime > 0) {
      launchedAt_ = launchedAtRealtime;
      precise_ = true;
      return;
    }
    const double sinceStart = ClockSeconds(CLOCK_BOOTTIME) - StartTimeSinceBoot();
    launchedAt_ = ClockSeconds(CLOCK_REALTIME) - sinceStart;
  }
  // Seconds since exec.
  double Elapsed() const { return ClockSeconds(CLOCK_REALTIME) - launchedAt_; }
  bool Precise() const { return precise_; }

private:
  static double StartTimeSinceBoot() {
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return ClockSeconds(CLOCK_BOOTTIME);
    char text[1024] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = 0;
    // Field 22; the command name (field 2) may hold spaces, so count from its closing parenthesis.
    const char* p = std::strrchr(text, ')');
    if (!p) return ClockSeconds(CLOCK_BOOTTIME);
    for (int field = 2; field < 22 && *p; ++p)
      if (*p == ' ') ++field;
    return double(std::strtoull(p, nullptr, 10)) / double(sysconf(_SC_CLK_TCK));
  }

  double launchedAt_ = 0;
  bool precise_ = false;
};

// User plus system CPU seconds of every thread of the process so far.
inline double ProcessCpuSeconds() {
  return ClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
}

// Peak resident set so far, in KiB.
inline long PeakRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// "--name value" from the command line, or fallback.
inline double NumberOption(int argc, char** argv, const char* name, double fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return std::strtod(argv[i + 1], nullptr);
  return fallback;
}

inline const char* TextOption(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  return nullptr;
}

// "--size WIDTHxHEIGHT", in the window's own pixels; the game's design size without it.
inline void SizeOption(int argc, char** argv, int& width, int& height) {
  width = 345, height = 540;
  if (const char* text = TextOption(argc, argv, "--size")) {
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    const long h = end && *end == 'x' ? std::strtol(end + 1, nullptr, 10) : 0;
    if (w > 0 && h > 0) width = int(w), height = int(h);
  }
}

// "--name" alone on the command line.
inline bool HasOption(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

} // namespace bench
