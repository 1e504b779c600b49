// Fonts for the renderer: finds the system's sans-serif faces through fontconfig, lays out one line of
// UTF-8 text with FreeType and rasterises it into an 8-bit coverage bitmap for the 2D painter; the 3D
// text takes its outlines from the same faces. Knows nothing of OpenGL, of controls or of the game.
#pragma once

#include "platform/frame/text_bitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// FreeType's own handle types, declared the way FreeType does so callers need not include it.
typedef struct FT_FaceRec_* FT_Face;

class TFontLibrary {
public:
  // Opens FreeType and a fontconfig configuration of its own and loads the regular sans-serif face;
  // throws TPlatformError when any of them cannot be had. Other styles load on first use.
  TFontLibrary();
  ~TFontLibrary();
  TFontLibrary(const TFontLibrary&) = delete;
  TFontLibrary& operator=(const TFontLibrary&) = delete;

  // The sans-serif face of the given weight, slant and width (Underline plays no part); the regular
  // face when the system has no scalable match. A system without a condensed face gives the normal
  // one for Condensed. Owned by the library; its character size is whatever the
  // last rasterisation set, so outline users load glyphs unscaled.
  FT_Face Face(TFontStyle style);
  std::string FacePath(TFontStyle style); // the file the face came from: which fallback was taken

  // The finished line at size pixels per em, times scale for HiDPI screens, kerned and hinted, with
  // its metrics. Repeated calls with the same arguments return the same cached bitmap, so a label
  // drawn every frame costs a lookup. Sizes that are not positive give an empty bitmap with zero
  // metrics.
  std::shared_ptr<const TTextBitmap> Rasterize(std::string_view utf8, TFontStyle style, float size,
                                               float scale = 1);

private:
  struct TState;
  std::unique_ptr<TState> State;
};
