// rondelo_clear_share: what redrawing part of the 3D view's image costs against redrawing all of it,
// to choose the share of the image past which the renderer redraws it whole. The game's home screen
// is recorded once; then --frames N redraws of its image, either whole (--share 0: the box of what
// the objects reach cleared, every object drawn) or in one band of the image's full width and
// --share of its height across the table's middle (the band cleared, the objects that reach it
// drawn there), each followed by glFinish. The clears are the driver's clear of part of a texture,
// or by drawing where the driver has none.
// The redraws run in MeasuredRedraws, for callgrind's --toggle-collect; with LP_NUM_THREADS=0 the
// software renderer rasterises on the calling thread, so its work is counted there.
//   rondelo_clear_share [--size WxH] [--samples 1|2|4] [--share S] [--frames N]
#include "platform/app/offscreen_window.h"
#include "platform/application/headless_host.h"
#include "platform/frame/scene_recorder.h"
#include "platform/render/font.h"
#include "platform/render/gl_log.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_renderer.h"
#include "game/principale.h"
#include "process_stats.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

TMultisample MultisampleOf(int samples) {
  return samples >= 4   ? TMultisample::FourSamples
         : samples >= 2 ? TMultisample::TwoSamples
                        : TMultisample::None;
}

void Redraw(TGlSceneRenderer& scene, TGlRenderTarget& target, const TSceneFrame& frame,
            const TDamage& damage) {
  target.BindForDrawing();
  scene.Draw(target, frame, damage, frame.Clear);
  glFinish();
}

// Kept out of line so that callgrind can count it alone.
[[gnu::noinline]] void MeasuredRedraws(TGlSceneRenderer& scene, TGlRenderTarget& target,
                                       const TSceneFrame& frame, const TDamage& damage, int frames) {
  for (int i = 0; i < frames; ++i)
    Redraw(scene, target, frame, damage);
}

} // namespace

int main(int argc, char** argv) {
  int width = 0, height = 0;
  bench::SizeOption(argc, argv, width, height);
  const int samples = int(bench::NumberOption(argc, argv, "--samples", 4));
  const double share = bench::NumberOption(argc, argv, "--share", 0);
  const int frames = int(bench::NumberOption(argc, argv, "--frames", 20));

  TOffscreenWindow window(width, height);
  if (!window.Ok()) {
    std::fprintf(stderr, "rondelo_clear_share: %s\n", window.Error().c_str());
    return 1;
  }
  THeadlessHost host((std::filesystem::temp_directory_path() / "rondelo-bench-no-options").string(), 3);
  host.Painter = [&](TWindowRoot& f) { window.Draw(f); };
  TfPrincipale form(host.Application());
  host.Create(form);
  form.Resize(float(width), float(height), width, height);
  for (int i = 0; i < 30; ++i) // the loop's delay: the home screen turns
    host.TimerEvent(form);

  TGlLog log;
  TFontLibrary fonts;
  TGlBitmapTextures bitmaps(log);
  TGlSceneRenderer scene(log, &fonts, bitmaps);
  TViewport3D& view = *form.affichage3D;
  const int w = int(std::lround(view.Width())), h = int(std::lround(view.Height()));
  TGlRenderTarget target;
  target.Prepare(log, w, h, w, h, samples);
  view.SetMultisample(MultisampleOf(samples));
  TSceneFrame frame;
  TSceneRecorder recorder(&scene);
  recorder.Record(view, w, h, frame);

  // The band across the middle of what the objects reach.
  TPixelRect reach = frame.Items.empty() ? TPixelRect{0, 0, w, h} : frame.Items.front().Bounds;
  for (const TSceneItem& item : frame.Items)
    reach = reach.Union(item.Bounds);
  reach = reach.Clipped(w, h);
  TDamage damage;
  damage.Reset(w, h);
  if (share <= 0) {
    damage.AddAll();
  } else {
    const int rows = std::clamp(int(std::lround(share * h)), 1, h);
    const int top = std::clamp((reach.Y0 + reach.Y1 - rows) / 2, 0, h - rows);
    damage.Add({0, top, w, top + rows});
  }
  for (int i = 0; i < 3; ++i) // programs built, textures in place
    Redraw(scene, target, frame, damage);
  MeasuredRedraws(scene, target, frame, damage, frames);
  std::printf("size=%dx%d image=%dx%d samples=%d share=%.3f frames=%d whole=%d reach=%.3f failures=%zu\n",
              width, height, w, h, target.Samples(), share, frames, RedrawWhole(frame, damage) ? 1 : 0,
              double(reach.Area()) / (double(w) * h), log.Count());
  return 0;
}
