// The icon from a handful of shapes on a 256-unit square, each antialiased from its signed distance
// and laid over the ones before it. Keep the shapes and colours in step with the SVG.
#include "game/rondelo_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct TRgb {
  double R, G, B;
};

constexpr TRgb Rgb(std::uint32_t hex) {
  return {double((hex >> 16) & 0xFF), double((hex >> 8) & 0xFF), double(hex & 0xFF)};
}

// A rounded rectangle (a circle when it is a square of radius half its side), filled with one
// colour or a top-to-bottom gradient.
struct TShape {
  double X0, Y0, X1, Y1, Radius;
  TRgb Top, Bottom;
};

constexpr TShape Box(double x0, double y0, double x1, double y1, double r, std::uint32_t colour) {
  return {x0, y0, x1, y1, r, Rgb(colour), Rgb(colour)};
}
constexpr TShape Disc(double cx, double cy, double r, std::uint32_t colour) {
  return {cx - r, cy - r, cx + r, cy + r, r, Rgb(colour), Rgb(colour)};
}

constexpr TShape Shapes[] = {
    {16, 16, 240, 240, 44, Rgb(0x06202E), Rgb(0x0081B3)}, // the backdrop
    Box(58, 26, 198, 230, 14, 0x7A3B1F),                  // the table's band
    Box(70, 38, 186, 218, 6, 0xC2653D),                   // the playing surface
    Box(70, 95, 186, 100, 0, 0x8E4522),                   // the CPU's zone line
    Box(70, 156, 186, 161, 0, 0x8E4522),                  // the player's zone line
    Box(102, 48, 154, 64, 4, 0xDDA0DD),                   // the CPU's paddle
    Box(94, 186, 162, 206, 5, 0x7FFFD4),                  // the player's paddle
    Disc(114, 132, 16, 0xA8A8A8),                         // the puck's edge
    Disc(114, 132, 12, 0xF6F6F6),                         // the puck's face
};

// Signed distance from (x, y) to the shape's outline, negative inside, in grid units.
double Distance(const TShape& s, double x, double y) {
  const double cx = (s.X0 + s.X1) / 2, cy = (s.Y0 + s.Y1) / 2;
  const double qx = std::abs(x - cx) - ((s.X1 - s.X0) / 2 - s.Radius);
  const double qy = std::abs(y - cy) - ((s.Y1 - s.Y0) / 2 - s.Radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - s.Radius;
}

} // namespace

TPixelImage MakeRondeloIcon(int size) {
  TPixelImage image;
  image.Width = image.Height = size;
  image.Pixels.assign(std::size_t(size) * std::size_t(size) * 4, 0);
  const double unit = 256.0 / size; // grid units per pixel
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      const double x = (px + 0.5) * unit, y = (py + 0.5) * unit;
      double r = 0, g = 0, b = 0, a = 0; // premultiplied, 0..255 and 0..1
      for (const TShape& s : Shapes) {
        const double cover = std::clamp(0.5 - Distance(s, x, y) / unit, 0.0, 1.0);
        if (cover <= 0) continue;
        const double t = std::clamp((y - s.Y0) / (s.Y1 - s.Y0), 0.0, 1.0);
        r = (s.Top.R + (s.Bottom.R - s.Top.R) * t) * cover + r * (1 - cover);
        g = (s.Top.G + (s.Bottom.G - s.Top.G) * t) * cover + g * (1 - cover);
        b = (s.Top.B + (s.Bottom.B - s.Top.B) * t) * cover + b * (1 - cover);
        a = cover + a * (1 - cover);
      }
      std::uint8_t* out = &image.Pixels[(std::size_t(py) * std::size_t(size) + std::size_t(px)) * 4];
      if (a > 0) {
        out[0] = std::uint8_t(std::lround(r / a));
        out[1] = std::uint8_t(std::lround(g / a));
        out[2] = std::uint8_t(std::lround(b / a));
      }
      out[3] = std::uint8_t(std::lround(a * 255));
    }
  return image;
}
