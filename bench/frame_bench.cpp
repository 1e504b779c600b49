// The cost of one frame and one tick of the game at its design size, 345 x 540, a match in play,
// puck shown. Frames: the 3D view rendered anew at 1, 2 and 4 samples per pixel and composited with
// the 2D controls, as after every tick; the 2D pass alone (the 3D image reused); a tick followed by
// its frame. Ticks: the game's per-tick work headless (rules, render events), and the pointer-shape
// check the host makes after each of them. CPU times are the whole process's, so the GL driver's
// own threads count (on llvmpipe they do most of the drawing).
#include "platform/app/offscreen_window.h"
#include "platform/headless_host.h"
#include "principale.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// A folder with no options file: the design's values.
std::string NoOptionsFolder() {
  return (std::filesystem::temp_directory_path() / "rondelo-bench-no-options").string();
}

TMultisample MultisampleOf(std::int64_t samples) {
  return samples >= 4 ? TMultisample::FourSamples : samples >= 2 ? TMultisample::TwoSamples : TMultisample::None;
}

struct TBenchGame {
  TBenchGame() : window(345, 540), application([this] { return double(milliseconds) / 1000.0; }) {
    application.ExeName = NoOptionsFolder() + "/rondelo";
    form = std::make_unique<TfPrincipale>(application);
    form->OuterWidth = 345;
    form->OuterHeight = 540;
    form->OnCreate(form.get());
    form->actJouerExecute(nullptr);
    for (int i = 0; i < 60; ++i) // the loop's delay and the puck's fade-in
      Tick();
  }
  // One timer event and the frame that follows it, as the real loop has them.
  void Tick() {
    milliseconds += TAnimationClock::TimerPeriodMs;
    application.Clock.Tick();
    if (form->NeedsPaint()) window.Draw(*form);
  }
  TOffscreenWindow window;
  long long milliseconds = 0;
  TApplication application;
  std::unique_ptr<TfPrincipale> form;
};

void Describe(benchmark::State& state, const TBenchGame& game) {
  state.SetLabel(game.window.GlRenderer());
  state.counters["samples"] = game.window.ViewSamples();
}

// A whole frame with a fresh 3D image, as after every tick of a match.
void BM_FrameWith3D(benchmark::State& state) {
  TBenchGame game;
  if (!game.window.Ok()) {
    state.SkipWithError(game.window.Error().c_str());
    return;
  }
  game.form->affichage3D->SetMultisample(MultisampleOf(state.range(0)));
  for (auto _ : state) {
    game.form->affichage3D->RequestRedraw();
    game.window.Draw(*game.form);
    game.window.Finish();
  }
  Describe(state, game);
}
BENCHMARK(BM_FrameWith3D)
    ->ArgName("samples")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// A frame whose 3D image is reused: the 2D controls and the composite only.
void BM_FrameReusing3D(benchmark::State& state) {
  TBenchGame game;
  if (!game.window.Ok()) {
    state.SkipWithError(game.window.Error().c_str());
    return;
  }
  for (auto _ : state) {
    game.form->Invalidate();
    game.window.Draw(*game.form);
    game.window.Finish();
  }
  Describe(state, game);
}
BENCHMARK(BM_FrameReusing3D)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// A timer event of a match and the frame it asks for, at the game's own 4 samples: what the real
// loop pays 100 times a second, short of presenting the frame. Goals and serves come and go.
void BM_TickAndFrame(benchmark::State& state) {
  TBenchGame game;
  if (!game.window.Ok()) {
    state.SkipWithError(game.window.Error().c_str());
    return;
  }
  for (auto _ : state) {
    game.Tick();
    game.window.Finish();
    if (game.form->jeu != 2) game.form->actJouerExecute(nullptr);
  }
  Describe(state, game);
}
BENCHMARK(BM_TickAndFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The game's per-tick work without a GPU: the clock, the rules, the frame's render events (the
// paddle contact). A match is kept in play.
void BM_TickHeadless(benchmark::State& state) {
  THeadlessHost host(NoOptionsFolder(), 3);
  TfPrincipale form(host.Application());
  host.Create(form);
  form.actJouerExecute(nullptr);
  for (auto _ : state) {
    host.TimerEvent(form);
    if (form.jeu != 2) form.actJouerExecute(nullptr);
  }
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

BENCHMARK_MAIN();
