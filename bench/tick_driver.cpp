// rondelo_tick_driver: the real program's loop (TSdlHost and TfPrincipale, as src/Rondelo.cpp runs
// them) with a match in play from the start, timed from inside. Every tick's timestamp is taken in
// a wrapper around the main loop's per-tick handler; after --seconds S (30) an SDL_QUIT ends the loop.
// A match that ends is started again, so the whole run is play. Prints one line: tick rate and
// intervals, ticks lost (and how many of them a frame still being drawn held back), start (exec to the first
// presented frame), CPU seconds per second from the first tick on and from 3 s after it (settled:
// the driver's shader variants compiled by then), peak RSS. --samples 1|2|4 sets the 3D
// view's anti-aliasing (by default 4, the game's own). --intervals FILE writes every interval in ms; --trace
// FILE every tick and presented frame in order, in ms from the first tick, to see what a late tick waited
// for. --unmapped hides the window once its first frame is out: the cost of a game left minimised
// (the match pauses then, so the run ends by the clock).
// --size WxH opens the window at that size instead of the design's 345 x 540. --threads-for prints
// the drawing threads the game takes at that size on this machine and runs nothing (the benchmarks
// hold every program they compare to that count).
//
// The pauses the rules make (a goal's fade-out, serve and fade-in; the hold after a restart's
// fade-in) are not timer misses: the interval that spans one is counted apart.
#include "platform/app/renderer_threads.h"
#include "platform/app/sdl_host.h"
#include "game/principale.h"
#include "game/rondelo_identity.h"
#include "process_stats.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Seconds of ticks after which the settled CPU figure starts.
constexpr double SettleSeconds = 3;

struct TTickLog {
  std::vector<Uint64> Stamps;   // performance-counter readings, one per tick
  std::vector<bool> AfterPause; // the interval ending at this tick spans a pause of the rules
  bool Paused = false;          // a pause began since the last tick
  int Restarts = 0;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t i = std::min(values.size() - 1, std::size_t(std::ceil(p * double(values.size()))) - 1);
  return values[i];
}

} // namespace

int main(int argc, char** argv) {
  const bench::TExecClock exec(bench::NumberOption(argc, argv, "--launched-at", 0));
  const double seconds = bench::NumberOption(argc, argv, "--seconds", 30);
  const int samples = int(bench::NumberOption(argc, argv, "--samples", 4));
  const char* intervalsFile = bench::TextOption(argc, argv, "--intervals");
  const char* traceFile = bench::TextOption(argc, argv, "--trace");
  const bool home = bench::HasOption(argc, argv, "--home");
  const bool unmapped = bench::HasOption(argc, argv, "--unmapped");
  int width = 0, height = 0;
  bench::SizeOption(argc, argv, width, height);
  if (bench::HasOption(argc, argv, "--threads-for")) {
    std::printf("%d\n", SoftwareRendererThreadsFor(width, height));
    return 0;
  }
  // Where start-up goes: ms from exec to main, to the host (runtime and display), to the built form,
  // through its creation handler, to the first presented frame (the window and context are made
  // after the creation handler).
  double phases[5] = {exec.Elapsed(), 0, 0, 0, 0};

  // The host opens its window at the identity's design size (the form then takes the window's).
  TProgramIdentity identity = RondeloIdentity();
  identity.DesignWidth = width, identity.DesignHeight = height;
  TSdlHost host(identity);
  phases[1] = exec.Elapsed();
  TfPrincipale game(host.Application());
  phases[2] = exec.Elapsed();
  const double frequency = double(SDL_GetPerformanceFrequency());
  TTickLog log;
  log.Stamps.reserve(std::size_t(seconds * 100) + 1000);
  log.AfterPause.reserve(log.Stamps.capacity());

  double start = -1, cpuAtFirstTick = 0, cpuAtHiding = 0, cpuAtSettled = 0;
  Uint64 settledAt = 0;
  Uint64 hiddenAt = 0;
  std::string renderer = "unknown";
  long frames = 0;
  std::vector<Uint64> presented; // when each frame was out
  presented.reserve(std::size_t(seconds * 200) + 1000);
  host.OnPresented = [&] {
    ++frames;
    if (presented.size() < presented.capacity()) presented.push_back(SDL_GetPerformanceCounter());
    if (start < 0) {
      start = exec.Elapsed();
      if (const auto* name = glGetString(GL_RENDERER)) renderer = reinterpret_cast<const char*>(name);
      std::replace(renderer.begin(), renderer.end(), ' ', '_');
      if (unmapped) {
        SDL_HideWindow(SDL_GL_GetCurrentWindow());
        hiddenAt = SDL_GetPerformanceCounter();
        cpuAtHiding = bench::ProcessCpuSeconds();
        // A hidden window pauses the match, and a paused match has no ticks to count the time by.
        SDL_AddTimer(
            Uint32(seconds * 1000),
            [](Uint32, void*) -> Uint32 {
              SDL_Event quit{};
              quit.type = SDL_QUIT;
              SDL_PushEvent(&quit);
              return 0;
            },
            nullptr);
      }
    }
  };

  const THandler formCreate = game.OnCreate;
  game.OnCreate = [&](TNode* sender) {
    formCreate(sender);
    // The host sizes the window to the form's client area: a player's resized window.
    if (width != int(game.InnerWidth()) || height != int(game.InnerHeight()))
      game.Resize(float(width), float(height), width, height);
    phases[3] = exec.Elapsed();
    game.affichage3D->SetMultisample(samples >= 4   ? TMultisample::FourSamples
                                     : samples >= 2 ? TMultisample::TwoSamples
                                                    : TMultisample::None);
    if (!home) game.actJouerExecute(nullptr);

    const THandler process = game.aniBouclePrincipale->OnProcess;
    game.aniBouclePrincipale->OnProcess = [&, process](TNode* s) {
      const Uint64 now = SDL_GetPerformanceCounter();
      if (log.Stamps.empty()) cpuAtFirstTick = bench::ProcessCpuSeconds();
      // The driver compiles the shaders' variants as they are first drawn, a match's for about
      // two seconds after its start: the settled figure leaves them out.
      if (!settledAt && !log.Stamps.empty() && double(now - log.Stamps.front()) / frequency >= SettleSeconds)
        settledAt = now, cpuAtSettled = bench::ProcessCpuSeconds();
      log.Stamps.push_back(now);
      log.AfterPause.push_back(log.Paused);
      log.Paused = false;
      process(s);
      if (game.jeu == 3 || game.jeu == 4) { // keep playing
        game.actJouerExecute(nullptr);
        ++log.Restarts;
      }
      if (double(now - log.Stamps.front()) / frequency >= seconds && log.Stamps.size() > 1) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      }
    };
    for (TFloatAnimation* pauser : {game.aniBouclePrincipale, game.apparition}) {
      const THandler finish = pauser->OnFinish;
      pauser->OnFinish = [&log, finish](TNode* s) {
        log.Paused = true;
        if (finish) finish(s);
      };
    }
  };

  const int status = host.Run(game);
  const double cpu = bench::ProcessCpuSeconds() - cpuAtFirstTick;
  const double settledCpuPerSecond =
      settledAt ? (bench::ProcessCpuSeconds() - cpuAtSettled) /
                      (double(SDL_GetPerformanceCounter() - settledAt) / double(frequency))
                : 0;
  // Hidden, by the clock from the hiding on: the match pauses then, and its ticks stop.
  const double cpuPerSecond = unmapped
                                  ? (bench::ProcessCpuSeconds() - cpuAtHiding) /
                                        (double(SDL_GetPerformanceCounter() - hiddenAt) / double(frequency))
                                  : 0;
  if (status != 0 || (log.Stamps.size() < 2 && !unmapped) || (unmapped && hiddenAt == 0)) {
    std::fprintf(stderr, "rondelo_tick_driver: the game loop did not run (status %d)\n", status);
    return 1;
  }

  const double period = TAnimationClock::TimerPeriodMs / 1000.0;
  std::vector<double> intervals; // seconds, pauses of the rules left out
  double pausedTime = 0;
  long lost = 0, lostToDrawing = 0;
  for (std::size_t i = 1; i < log.Stamps.size(); ++i) {
    const double dt = double(log.Stamps[i] - log.Stamps[i - 1]) / frequency;
    if (log.AfterPause[i]) {
      pausedTime += dt;
      continue;
    }
    intervals.push_back(dt);
    if (dt > 1.5 * period) {
      const long missed = std::lround(dt / period) - 1;
      lost += missed;
      // Drawing's fault when the frame after the earlier tick was still being drawn when the next
      // tick fell due; otherwise the loop woke late on a machine busy elsewhere.
      const auto frame = std::upper_bound(presented.begin(), presented.end(), log.Stamps[i - 1]);
      if (frame != presented.end() && *frame < log.Stamps[i] &&
          double(*frame - log.Stamps[i - 1]) / frequency > period)
        lostToDrawing += missed;
    }
  }
  const double span = log.Stamps.size() < 2 ? 0 : double(log.Stamps.back() - log.Stamps.front()) / frequency;
  const double median = Percentile(intervals, 0.5), p99 = Percentile(intervals, 0.99);
  const double longest = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
  if (traceFile)
    if (FILE* f = std::fopen(traceFile, "w")) { // ms since the first tick: "tick T" and "frame T" in order
      const Uint64 origin = log.Stamps.front();
      auto ms = [&](Uint64 t) { return (double(t) - double(origin)) * 1000 / frequency; };
      std::size_t j = 0;
      for (std::size_t i = 0; i < log.Stamps.size(); ++i) {
        for (; j < presented.size() && presented[j] < log.Stamps[i]; ++j)
          std::fprintf(f, "frame %.3f\n", ms(presented[j]));
        std::fprintf(f, "tick %.3f%s\n", ms(log.Stamps[i]), log.AfterPause[i] ? " after-pause" : "");
      }
      std::fclose(f);
    }
  if (intervalsFile)
    if (FILE* f = std::fopen(intervalsFile, "w")) {
      for (double dt : intervals)
        std::fprintf(f, "%.4f\n", dt * 1000);
      std::fclose(f);
    }
  std::printf("program=%s samples=%d ticks=%zu play_s=%.2f median_rate=%.3f mean_rate=%.3f "
              "median_ms=%.4f p99_ms=%.4f max_ms=%.3f lost=%ld lost_to_drawing=%ld pauses_s=%.2f "
              "restarts=%d frames=%ld start_ms=%.1f start_precise=%d cpu_per_s=%.4f peak_rss_kib=%ld "
              "start_phases_ms=%.1f,%.1f,%.1f,%.1f,%.1f size=%dx%d renderer=%s settled_cpu_per_s=%.4f\n",
              home       ? "game_home"
              : unmapped ? "game_unmapped"
                         : "game",
              samples, log.Stamps.size(), span - pausedTime, median > 0 ? 1 / median : 0,
              span > pausedTime ? double(intervals.size()) / (span - pausedTime) : 0, median * 1000,
              p99 * 1000, longest * 1000, lost, lostToDrawing, pausedTime, log.Restarts, frames, start * 1000,
              exec.Precise() ? 1 : 0, unmapped ? cpuPerSecond : cpu / span, bench::PeakRssKiB(),
              phases[0] * 1000, phases[1] * 1000, phases[2] * 1000, phases[3] * 1000, start * 1000,
              int(game.InnerWidth()), int(game.InnerHeight()), renderer.c_str(), // the size it ran at
              settledCpuPerSecond);
  return 0;
}
