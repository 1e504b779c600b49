// The cost of one frame of the game's window at its design size, 345 x 540: the 3D view rendered
// anew at 1, 2 and 4 samples per pixel and composited with the 2D controls, and the 2D pass alone
// (the 3D image reused), on whatever GL driver the display offers. A match is in play, puck shown.
#include "platform/app/offscreen_window.h"
#include "principale.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

struct TBenchGame {
  TBenchGame() : window(345, 540), application([this] { return double(milliseconds) / 1000.0; }) {
    // A folder with no options file: the design's values.
    application.ExeName =
        (std::filesystem::temp_directory_path() / "rondelo-bench-no-options" / "rondelo").string();
    form = std::make_unique<TfPrincipale>(application);
    form->OuterWidth = 345;
    form->OuterHeight = 540;
    form->OnCreate(form.get());
    form->actJouerExecute(nullptr);
    for (int i = 0; i < 60; ++i) { // the loop's delay and the puck's fade-in
      milliseconds += TAnimationClock::TimerPeriodMs;
      application.Clock.Tick();
      if (form->NeedsPaint()) window.Draw(*form);
    }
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
  const auto samples = state.range(0);
  game.form->affichage3D->SetMultisample(samples >= 4   ? TMultisample::FourSamples
                                         : samples >= 2 ? TMultisample::TwoSamples
                                                        : TMultisample::None);
  for (auto _ : state) {
    game.form->affichage3D->RequestRedraw();
    game.window.Draw(*game.form);
    game.window.Finish();
  }
  Describe(state, game);
}
BENCHMARK(BM_FrameWith3D)->ArgName("samples")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// A frame whose 3D image is reused: the 2D controls and the composite only.
void BM_FrameReusing3D(benchmark::State& state) {
  TBenchGame game;
  if (!game.window.Ok()) {
    state.SkipWithError(game.window.Error().c_str());
    return;
  }
  for (auto _ : state) {
    game.window.Draw(*game.form);
    game.window.Finish();
  }
  Describe(state, game);
}
BENCHMARK(BM_FrameReusing3D)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
