// The masks, each drawn on a unit square with 4 x 4 samples a pixel for smooth edges.
#include "platform/render/mark_masks.h"

#include <algorithm>
#include <cmath>

namespace {

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

template <class Inside> std::vector<std::uint8_t> Rasterise(int size, Inside inside) {
  std::vector<std::uint8_t> mask(std::size_t(size) * std::size_t(size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int covered = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          covered += inside((x + (sx + 0.5) / 4) / size, (y + (sy + 0.5) / 4) / size) ? 1 : 0;
      mask[std::size_t(y) * std::size_t(size) + std::size_t(x)] = std::uint8_t(covered * 255 / 16);
    }
  return mask;
}

} // namespace

std::vector<std::uint8_t> TickMask(int size) {
  return Rasterise(size, [](double x, double y) {
    return std::min(SegmentDistance(x, y, 0.16, 0.52, 0.40, 0.76),
                    SegmentDistance(x, y, 0.40, 0.76, 0.84, 0.24)) <= 0.09;
  });
}

std::vector<std::uint8_t> DownArrowMask(int size) {
  // A triangle pointing down, filling the square's width and the middle of its height.
  return Rasterise(size, [](double x, double y) {
    const double top = 0.25, bottom = 0.75;
    if (y < top || y > bottom) return false;
    const double halfWidth = 0.5 * (bottom - y) / (bottom - top);
    return std::fabs(x - 0.5) <= halfWidth;
  });
}
