// Shared by the real-GL tests: pixels of a read-back frame, where frames are saved for people to
// look at, and the game's window driven tick by tick with a fake clock into an off-screen window.
#pragma once

#include "platform/app/offscreen_window.h"
#include "platform/application/headless_host.h"
#include "platform/scene/camera.h"
#include "game/principale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

struct TRgba {
  int R = 0, G = 0, B = 0, A = 0;
};

inline TRgba PixelAt(const TPixelImage& b, int x, int y) {
  if (x < 0 || y < 0 || x >= b.Width || y >= b.Height) return {};
  const std::uint8_t* p = &b.Pixels[(std::size_t(y) * std::size_t(b.Width) + std::size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

inline int ChannelDistance(TRgba a, TRgba b) {
  return std::max({std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B)});
}

inline std::ostream& operator<<(std::ostream& os, TRgba c) {
  return os << "rgb(" << c.R << ", " << c.G << ", " << c.B << ")";
}

// RONDELO_ARTIFACTS when set, else the working directory; made when missing.
inline std::string ArtifactPath(const std::string& file) {
  const char* dir = std::getenv("RONDELO_ARTIFACTS");
  std::filesystem::path folder = dir && *dir ? dir : ".";
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return (folder / file).string();
}

// The game's window as the real program runs it, on the headless host with its fake clock: OnCreate,
// then 10 ms timer events, each followed by a frame in the off-screen window when something
// changed. A run is the same every time.
class TGameRun {
public:
  TGameRun(int pixelWidth, int pixelHeight, std::uint32_t seed = 12345)
      : window(pixelWidth, pixelHeight), folder_(MakeFolder()), host(folder_.string(), seed) {
    // No options file in the folder: the design's values.
    host.Application().ErrorBox = [](const std::string& text) { ADD_FAILURE() << "error box: " << text; };
    host.Painter = [this](TWindowRoot& f) { window.Draw(f); };
    form = std::make_unique<TfPrincipale>(host.Application());
    form->OuterWidth = int(form->InnerWidth());
    form->OuterHeight = int(form->InnerHeight());
    host.Create(*form);
  }
  ~TGameRun() {
    form.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void Ticks(int count) {
    for (int i = 0; i < count; ++i)
      host.TimerEvent(*form);
  }
  // A frame now, whether or not anything asked for one (the 3D image is reused unless asked).
  TPixelImage Frame() {
    window.Draw(*form);
    return window.Pixels();
  }
  // Where a world point lands in window pixels, by the scene's own camera math.
  void Project(const TPoint3& world, double& x, double& y) const {
    const double scale = double(window.Width()) / form->InnerWidth();
    TViewCamera::Project(world, form->affichage3D->Width(), form->affichage3D->Height(), x, y,
                         form->affichage3D->NarrowestAspect);
    x *= scale;
    y *= scale;
  }
  TRgba At(const TPixelImage& frame, const TPoint3& world) const {
    double x = 0, y = 0;
    Project(world, x, y);
    return PixelAt(frame, int(x), int(y));
  }
  TObject3D* CpuPaddle() const { return form->CPUPaddle(); }

  TOffscreenWindow window;

private:
  static std::filesystem::path MakeFolder() {
    static int made = 0;
    auto folder = std::filesystem::temp_directory_path() /
                  ("rondelo-gl-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::filesystem::path folder_;

public:
  THeadlessHost host;
  std::unique_ptr<TfPrincipale> form;
};
