// GPU copies of the window's bitmaps (icons, the table image), made on first use and kept for the
// renderer's life: the images are generated once when the design is built and never change in place.
// A bitmap whose size or pixel storage changed is uploaded again. Knows nothing of who shows them.
#pragma once

#include "platform/controls/control.h"
#include "platform/render/gl_texture.h"

#include <map>

class TGlBitmapTextures {
public:
  explicit TGlBitmapTextures(TGlLog& log) : log_(log) {}
  // The texture of the bitmap, 0 when it is empty or could not be made. content, when given, gets a
  // number that changes whenever the texture is made anew; opaque, when given, whether every texel
  // has full alpha.
  GLuint Get(const TPixelImage& bitmap, std::uint64_t* content = nullptr, bool* opaque = nullptr);

private:
  struct TEntry {
    const std::uint8_t* Data = nullptr;
    int Width = 0, Height = 0;
    std::uint64_t Content = 0;
    TGlTexture Texture;
  };
  TGlLog& log_;
  std::uint64_t uploads_ = 0;
  std::map<const TPixelImage*, TEntry> entries_;
};
