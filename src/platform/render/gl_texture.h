// 2D textures made from the platform's images: colour bitmaps (premultiplied on upload, so linear
// filtering and mipmaps never bleed dark fringes) and 8-bit coverage masks (text, the controls' marks).
// A texture that cannot be made is logged once and stays empty (Id() 0); callers skip it.
#pragma once

#include "platform/controls/control.h"
#include "platform/render/gl_log.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

class TGlTexture {
public:
  TGlTexture() = default;
  ~TGlTexture();
  TGlTexture(const TGlTexture&) = delete;
  TGlTexture& operator=(const TGlTexture&) = delete;
  TGlTexture(TGlTexture&& other) noexcept;
  TGlTexture& operator=(TGlTexture&& other) noexcept;

  // Straight RGBA8, rows top to bottom, stored premultiplied with a full mipmap chain; texture
  // row 0 is the image's top row, so v = 0 samples the top.
  static TGlTexture FromBitmap(TGlLog& log, const std::string& name, const TPixelImage& bitmap);
  // One byte per pixel, pitch bytes per row, top row first; mipmapped when asked (masks that are
  // drawn scaled down), else sampled as is (text drawn one texel per pixel).
  static TGlTexture FromCoverage(TGlLog& log, const std::string& name, int width, int height, int pitch,
                                 const std::uint8_t* bytes, bool mipmaps);

  GLuint Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Every texel of a bitmap's texture has full alpha: nothing drawn with it alone shows through.
  bool Opaque() const { return opaque_; }

private:
  GLuint id_ = 0;
  int width_ = 0, height_ = 0;
  bool opaque_ = false;
};
