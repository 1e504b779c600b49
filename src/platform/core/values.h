// The small value types every layer shares: a colour, a bitmap, a rectangle of pixels, the pointer's
// buttons, shift state and shape. Plain data; nothing here draws or reads input.
#pragma once

#include <cstdint>
#include <vector>

using TColour = std::uint32_t; // 0xAARRGGBB

// A bitmap in straight (not premultiplied) RGBA8, rows top to bottom.
struct TBitmap {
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

enum class TMouseButton { Left, Right, Middle };

// Pointer shift state: a set of flags, bits in this order.
enum TShiftFlag : unsigned {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
};
using TShiftState = unsigned;

// The shift flag that says a button is held.
inline TShiftState ButtonFlag(TMouseButton b) {
  return b == TMouseButton::Left ? ssLeft : b == TMouseButton::Right ? ssRight : ssMiddle;
}

enum class TCursor { Default, HandPoint };
