// One line of text as the 2D frame records it: the style asked for and the coverage bitmap the fonts
// rasterise it into, with its metrics. Whoever holds the fonts (the renderer) rasterises; the frame
// only places the bitmap and names it. Plain data, no font library here.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct TFontStyle {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false; // drawn by the rasteriser over any face
  bool Condensed = false; // the family's narrower face, where the system has one
  bool operator==(const TFontStyle&) const = default;
};

// All in device pixels (size times scale).
struct TTextMetrics {
  float Advance = 0;    // pen travel over the whole line, kerning included
  float Ascent = 0;     // the face's ascender above the baseline, positive
  float Descent = 0;    // the face's descender below the baseline, positive
  float LineHeight = 0; // baseline-to-baseline distance the face asks for
};

// One line of text as coverage: 0 clear, 255 fully inked. The bitmap covers both the ink and the
// line box (pen start to pen end, ascent to descent), so a painter can place it by the line box alone.
struct TTextBitmap {
  int Width = 0;                      // pixels
  int Height = 0;                     // pixels
  int Pitch = 0;                      // bytes per row, a multiple of 4 (OpenGL's default unpack alignment)
  int OriginX = 0;                    // column where the pen starts
  int BaselineY = 0;                  // row of the baseline, counted from the top row
  std::vector<std::uint8_t> Coverage; // Height rows of Pitch bytes, top row first
  TTextMetrics Metrics;
};

class TTextRaster {
public:
  virtual ~TTextRaster() = default;
  // The finished line at size pixels per em, times scale for HiDPI screens, with its metrics; the
  // same bitmap again for the same arguments while it is cached. Throws when it cannot be had.
  virtual std::shared_ptr<const TTextBitmap> Rasterize(std::string_view utf8, TFontStyle style, float size,
                                                       float scale = 1) = 0;
};
