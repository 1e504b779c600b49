// The small value types every layer shares: a colour, a bitmap, a rectangle of pixels, the pointer's
// buttons, set of held inputs and shape. Plain data; nothing here draws or reads input.
#pragma once

#include <cstdint>
#include <vector>

using TColour = std::uint32_t; // 0xAARRGGBB

// A bitmap in straight (not premultiplied) RGBA8, rows top to bottom.
struct TPixelImage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Pixels;
};

// A rectangle in pixels (y down); the right and bottom edges lie outside it.
struct TRect {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  float Width() const { return Right - Left; }
  float Height() const { return Bottom - Top; }
  bool Contains(float x, float y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

enum class TPointerButton { Left, Right, Middle };

// Keys and buttons held during a pointer event: a set of flags, bits in this order.
enum THeldInput : unsigned {
  HeldShift = 1u << 0,
  HeldAlt = 1u << 1,
  HeldCtrl = 1u << 2,
  HeldLeftButton = 1u << 3,
  HeldRightButton = 1u << 4,
  HeldMiddleButton = 1u << 5,
  DoubleClick = 1u << 6,
};
using THeldInputs = unsigned;

// The flag that says a button is held.
inline THeldInputs ButtonFlag(TPointerButton b) {
  return b == TPointerButton::Left    ? HeldLeftButton
         : b == TPointerButton::Right ? HeldRightButton
                                      : HeldMiddleButton;
}

enum class TCursor { Default, Hand };
