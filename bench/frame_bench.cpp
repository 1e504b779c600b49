// The cost of one tick and one frame of the game at its design size, 345 x 540, on whatever GL
// driver the display offers. Frames: a timer event of a match and the frame that follows it, at
// 1, 2 and 4 samples per pixel (what the real loop pays 100 times a second, short of presenting);
// the same on the home screen, where the turning table changes the whole image; a frame asked for
// with nothing changed. Ticks: the game's per-tick work headless (rules, render events), and the
// pointer-shape check the host makes after each of them. CPU times are the whole process's, so
// the GL driver's own threads count (on llvmpipe they do most of the drawing); "allocs" counts
// heap allocations per iteration, which should be none once the game is under way.
#include "platform/app/offscreen_window.h"
#include "platform/app/renderer_threads.h"
#include "platform/application/headless_host.h"
#include "game/principale.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

namespace {

std::atomic<long long> allocations{0};

// A folder with no options file: the design's values.
std::string NoOptionsFolder() {
  return (std::filesystem::temp_directory_path() / "rondelo-bench-no-options").string();
}

TMultisample MultisampleOf(std::int64_t samples) {
  return samples >= 4   ? TMultisample::FourSamples
         : samples >= 2 ? TMultisample::TwoSamples
                        : TMultisample::None;
}

// The game in an off-screen window on a fake clock, as the replay tool and the GL tests run it.
struct TBenchGame {
  explicit TBenchGame(std::int64_t samples) : window(345, 540), host(NoOptionsFolder(), 3) {
    host.Painter = [this](TWindowRoot& f) { window.Draw(f); };
    form = std::make_unique<TfPrincipale>(host.Application());
    form->OuterWidth = 345;
    form->OuterHeight = 540;
    host.Create(*form);
    form->affichage3D->SetMultisample(MultisampleOf(samples));
    for (int i = 0; i < 12; ++i) // the loop's delay: the home screen begins to turn
      Tick();
  }
  // One timer event and the frame that follows it, as the real loop has them.
  void Tick() {
    host.TimerEvent(*form);
    window.Finish();
  }
  void StartMatch() {
    form->actJouerExecute(nullptr);
    for (int i = 0; i < 60; ++i) // the serve and the first moves, with their first-time costs
      Tick();
  }
  TOffscreenWindow window;
  THeadlessHost host;
  std::unique_ptr<TfPrincipale> form;
};

// Runs body once per iteration and reports the window's driver, its samples and allocations.
template <class Body> void Measure(benchmark::State& state, TBenchGame& game, Body body) {
  const long long before = allocations.load();
  for (auto _ : state)
    body();
  state.counters["allocs"] =
      benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["samples"] = game.window.ViewSamples();
  state.SetLabel(game.window.GlRenderer());
}

// A timer event of a match and its frame: the puck moves, the CPU's paddle glides, goals come with
// their fades and serves; a match that ends starts again.
void BM_MatchFrame(benchmark::State& state) {
  TBenchGame game(state.range(0));
  if (!game.window.Ok()) return state.SkipWithError(game.window.Error().c_str());
  game.StartMatch();
  Measure(state, game, [&] {
    game.Tick();
    if (game.form->jeu != 2) game.form->actJouerExecute(nullptr);
  });
}
BENCHMARK(BM_MatchFrame)
    ->ArgName("samples")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A timer event on the home screen and its frame: the table turns, so the whole image is new.
void BM_HomeFrame(benchmark::State& state) {
  TBenchGame game(state.range(0));
  if (!game.window.Ok()) return state.SkipWithError(game.window.Error().c_str());
  Measure(state, game, [&] { game.Tick(); });
}
BENCHMARK(BM_HomeFrame)
    ->ArgName("samples")
    ->Arg(1)
    ->Arg(4)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A frame asked for when nothing changed (as the main loop does during a match's pauses of play):
// the scene is walked and compared, nothing is drawn.
void BM_UnchangedFrame(benchmark::State& state) {
  TBenchGame game(4);
  if (!game.window.Ok()) return state.SkipWithError(game.window.Error().c_str());
  game.StartMatch();
  Measure(state, game, [&] {
    game.form->affichage3D->RequestRedraw();
    game.window.Draw(*game.form);
    game.window.Finish();
  });
}
BENCHMARK(BM_UnchangedFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The game's per-tick work without a GPU: the clock, the rules, the frame's render events (the
// paddle contact). A match is kept in play.
void BM_TickHeadless(benchmark::State& state) {
  THeadlessHost host(NoOptionsFolder(), 3);
  TfPrincipale form(host.Application());
  host.Create(form);
  form.actJouerExecute(nullptr);
  for (int i = 0; i < 100; ++i)
    host.TimerEvent(form);
  const long long before = allocations.load();
  for (auto _ : state) {
    host.TimerEvent(form);
    if (form.jeu != 2) form.actJouerExecute(nullptr);
  }
  state.counters["allocs"] =
      benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickHeadless)->Unit(benchmark::kMicrosecond);

// The pointer-shape check after each event and timer event, the pointer resting over the table
// (what the host does when the pointer lies in the window): the 2D controls, then a pick in the scene.
void BM_CursorOverTable(benchmark::State& state) {
  THeadlessHost host(NoOptionsFolder(), 3);
  TfPrincipale form(host.Application());
  host.Create(form);
  form.actJouerExecute(nullptr);
  for (int i = 0; i < 30; ++i)
    host.TimerEvent(form);
  for (auto _ : state)
    benchmark::DoNotOptimize(form.CursorAt(172.5f, 419));
}
BENCHMARK(BM_CursorOverTable)->Unit(benchmark::kMicrosecond);

} // namespace

// Every heap allocation of the program is counted, the driver's included (it allocates with malloc,
// which is not counted: only what C++ code asks of operator new).
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC sees malloc's memory freed in operator delete and, not knowing operator new is ours, warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
  LimitSoftwareRendererThreads(345, 540); // as the game's host does
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
