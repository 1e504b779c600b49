// The table's stone and the icons, pixel by pixel: value noise for the stone, distances to edges
// for the icons' antialiased strokes.
#include "game/principale_images.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr TColour IconColour = 0xFFE0E0E0;

// A smooth value noise in [0, 1) on an integer lattice, deterministic.
double LatticeValue(int x, int y, std::uint32_t seed) {
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (h ^ (h >> 16)) / 4294967296.0;
}

// One octave of value noise at a fixed scale over a width x height image: the lattice values and each
// column's and row's cell and smoothed weight, worked out once rather than at every pixel.
class TNoiseOctave {
public:
  TNoiseOctave(int width, int height, double scale, std::uint32_t seed) {
    Axis(width, scale, x0_, sx_);
    Axis(height, scale, y0_, sy_);
    latticeWidth_ = x0_.back() + 2;
    lattice_.resize(std::size_t(latticeWidth_) * std::size_t(y0_.back() + 2));
    for (int y = 0; y <= y0_.back() + 1; ++y)
      for (int x = 0; x < latticeWidth_; ++x)
        lattice_[std::size_t(y) * std::size_t(latticeWidth_) + std::size_t(x)] = LatticeValue(x, y, seed);
  }
  // The noise at pixel (x, y): the lattice's four corners blended by the smoothed weights.
  double At(int x, int y) const {
    const double* row = &lattice_[std::size_t(y0_[std::size_t(y)]) * std::size_t(latticeWidth_) +
                                  std::size_t(x0_[std::size_t(x)])];
    const double a = row[0], b = row[1], c = row[latticeWidth_], d = row[latticeWidth_ + 1];
    const double sx = sx_[std::size_t(x)], sy = sy_[std::size_t(y)];
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
  }

private:
  static void Axis(int n, double scale, std::vector<int>& cell, std::vector<double>& weight) {
    for (int i = 0; i < n; ++i) {
      const double t = i / scale;
      const int t0 = int(std::floor(t));
      const double f = t - t0;
      cell.push_back(t0);
      weight.push_back(f * f * (3 - 2 * f));
    }
  }
  std::vector<int> x0_, y0_;
  std::vector<double> sx_, sy_, lattice_;
  int latticeWidth_ = 0;
};

// Light warm-grey stone with faint mottling and a fine grain, about RGB (219, 214, 207) on average.

// Distance from point p to the segment ab.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// How a pixel lies against a shape whose edge is where a 1-Lipschitz distance crosses a threshold.
enum class TCover { Out, In, Edge };

// The shape in or out of by at least reach (the farthest a sample lies from the pixel's centre),
// else the pixel straddles the edge. The margin keeps rounding in the distance on the safe side.
TCover Against(double distance, double inside, double reach) {
  constexpr double margin = 1e-6;
  if (distance > inside + reach + margin) return TCover::Out;
  if (distance < inside - reach - margin) return TCover::In;
  return TCover::Edge;
}

// An icon drawn on a 32-unit grid at `size` pixels, 4 x 4 samples a pixel; inside(x, y) in grid units.
// cover(cx, cy, reach) says whether every sample of the pixel centred at (cx, cy) gives the same
// answer, so only pixels on an edge are sampled.
template <class Inside, class Cover> TPixelImage MakeIcon(int size, Inside inside, Cover cover) {
  TPixelImage icon;
  icon.Width = icon.Height = size;
  icon.Pixels.resize(std::size_t(size) * std::size_t(size) * 4);
  const double unit = 32.0 / size;
  const double reach = std::sqrt(2.0) * 0.375 * unit; // the corner samples, 3/8 pixel off each axis
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int covered = 0;
      switch (cover((x + 0.5) * unit, (y + 0.5) * unit, reach)) {
      case TCover::Out:
        break;
      case TCover::In:
        covered = 16;
        break;
      case TCover::Edge:
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            covered += inside((x + (sx + 0.5) / 4) * unit, (y + (sy + 0.5) / 4) * unit);
        break;
      }
      std::uint8_t* p = &icon.Pixels[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
      p[0] = (IconColour >> 16) & 0xFF;
      p[1] = (IconColour >> 8) & 0xFF;
      p[2] = IconColour & 0xFF;
      p[3] = std::uint8_t(covered * 255 / 16);
    }
  return icon;
}

constexpr int IconPixels = 96; // three times the 32-unit grid: crisp when scaled down on any display

} // namespace

TPixelImage MakeTableImage() {
  TPixelImage image;
  image.Width = 714;
  image.Height = 682;
  image.Pixels.resize(std::size_t(image.Width) * std::size_t(image.Height) * 4);
  const TNoiseOctave coarse(image.Width, image.Height, 60.0, 1), middle(image.Width, image.Height, 23.0, 2),
      fine(image.Width, image.Height, 7.0, 3);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x) {
      const double mottling = coarse.At(x, y) * 0.5 + middle.At(x, y) * 0.3 + fine.At(x, y) * 0.2;
      const double grain = LatticeValue(x, y, 4);
      const double shade = (mottling - 0.5) * 34 + (grain - 0.5) * 14; // about -24 .. 24
      const double rgb[3] = {219 + shade, 214 + shade * 0.97, 207 + shade * 0.94};
      std::uint8_t* p = &image.Pixels[(std::size_t(y) * std::size_t(image.Width) + std::size_t(x)) * 4];
      for (int k = 0; k < 3; ++k) // rounded half up, as lround does for these positive values
        p[k] = std::uint8_t(std::clamp(int(rgb[k] + 0.5), 162, 249));
      p[3] = 255;
    }
  return image;
}

TPixelImage MakePlayIcon() {
  // The outline of a right-pointing triangle, strokes about 5 units thick.
  const auto distance = [](double x, double y) {
    const double ax = 8, ay = 4, bx = 28, by = 16, cx = 8, cy = 28;
    return std::min({SegmentDistance(x, y, ax, ay, bx, by), SegmentDistance(x, y, bx, by, cx, cy),
                     SegmentDistance(x, y, cx, cy, ax, ay)});
  };
  return MakeIcon(
      IconPixels, [&](double x, double y) { return distance(x, y) <= 2.5; },
      [&](double x, double y, double reach) { return Against(distance(x, y), 2.5, reach); });
}

TPixelImage MakeOptionsIcon() {
  // An eight-toothed gear with a round hole in the middle.
  return MakeIcon(
      IconPixels,
      [](double x, double y) {
        const double dx = x - 16, dy = y - 16;
        const double r = std::hypot(dx, dy);
        if (r < 4.5) return false;
        const double turn = std::atan2(dy, dx) / (2 * M_PI) * 8; // one unit per tooth
        const double phase = turn - std::floor(turn);
        const bool tooth = phase > 0.2 && phase < 0.7;
        return r <= (tooth ? 15.0 : 11.0);
      },
      [](double x, double y, double reach) {
        // The radius decides alone inside the hole, in the ring under the teeth and past their tips.
        const double r = std::hypot(x - 16, y - 16);
        if (Against(r, 4.5, reach) == TCover::In || Against(r, 15, reach) == TCover::Out) return TCover::Out;
        if (Against(r, 4.5, reach) == TCover::Out && Against(r, 11, reach) == TCover::In) return TCover::In;
        return TCover::Edge;
      });
}

TPixelImage MakeOkIcon() {
  // A tick.
  const auto distance = [](double x, double y) {
    return std::min(SegmentDistance(x, y, 6, 17, 13, 24), SegmentDistance(x, y, 13, 24, 27, 8));
  };
  return MakeIcon(
      IconPixels, [&](double x, double y) { return distance(x, y) <= 2.4; },
      [&](double x, double y, double reach) { return Against(distance(x, y), 2.4, reach); });
}

TPixelImage MakeMutedIcon() {
  // A speaker, box and cone filled, and a cross where its sound would go.
  const auto speaker = [](double x, double y) {
    if (x >= 3 && x <= 9 && y >= 11 && y <= 21) return true;
    if (x < 9 || x > 17) return false;
    const double half = 5 + (x - 9) * 7.0 / 8; // the cone widens from 5 to 12 either side of 16
    return std::fabs(y - 16) <= half;
  };
  const auto cross = [](double x, double y) {
    return std::min(SegmentDistance(x, y, 21, 12, 29, 20), SegmentDistance(x, y, 29, 12, 21, 20)) <= 1.8;
  };
  return MakeIcon(
      IconPixels, [&](double x, double y) { return speaker(x, y) || cross(x, y); },
      [](double, double, double) { return TCover::Edge; }); // made once, at the first mute
}
