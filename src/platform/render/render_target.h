// The 3D view's off-screen image: a colour and depth target drawn at 1, 2 or 4 samples per pixel.
// The colour is a texture the 2D pass reads directly (a multisample texture whose samples it
// averages, or a plain one), so no separate resolve pass is drawn. Sizes in device pixels.
// The target may hold only the image's lower rows and left columns, where there is something to
// draw: GL counts rows from the bottom and columns from the left, so the rest is simply outside it
// (the viewport stays the whole image's), and every pixel inside is drawn as in an image of all the
// rows and columns. Reading past its top row or right column gives that row or column.
// The depth is a texture too, so that part of the image can be cleared by the driver without
// drawing (ClearPart). The target knows which part of it may hold anything but the clear values.
// Knows nothing of the scene; a target that the driver refuses is logged once and reports !Ok().
#pragma once

#include "platform/frame/damage.h"
#include "platform/render/gl_log.h"

#include <epoxy/gl.h>

class TGlRenderTarget {
public:
  TGlRenderTarget() = default;
  ~TGlRenderTarget();
  TGlRenderTarget(const TGlRenderTarget&) = delete;
  TGlRenderTarget& operator=(const TGlRenderTarget&) = delete;

  // Makes the target for a width x height image, holding its leftmost columns columns (1 to width)
  // of its lowest rows rows (1 to height), with the given samples per pixel (clamped to what the driver
  // offers; 1 or less: no multisampling). Returns true when it had to be made anew, so the image it held is
  // gone. Does nothing when nothing changed.
  bool Prepare(TGlLog& log, int width, int height, int columns, int rows, int samples);
  bool Ok() const { return fbo_ != 0; }
  // Prepare with this size and sample count, and the columns and rows held now, would keep the target as it
  // is (a target the driver refused included).
  bool Keeps(int width, int height, int samples) const;

  // Binds the target for drawing, viewport set to the whole image.
  void BindForDrawing() const;

  // The box of the image (device pixels, y down) outside which every pixel holds the clear colour
  // and the far depth: all of the image in a target just made, whose pixels are undefined.
  const TPixelRect& DrawnBox() const { return drawn_; }
  // Notes that r may have been drawn on.
  void Drew(const TPixelRect& r) {
    const TPixelRect in = r.Clipped(width_, height_);
    if (!in.Empty()) drawn_ = drawn_.Empty() ? in : drawn_.Union(in);
  }
  // Notes that all of the image was cleared (by the driver's clear of the bound framebuffer), or
  // that anything may be anywhere in it.
  void Cleared() { drawn_ = {}; }
  void ForgetDrawn() { drawn_ = {0, 0, width_, height_}; }
  // Sets r (y down) to the clear colour (premultiplied) and the far depth, whatever the scissor and
  // without drawing; false when the driver cannot clear textures or a channel of clear is neither 0
  // nor 1, and nothing was done.
  bool ClearPart(const TPixelRect& r, const float clear[4]);

  // GL_TEXTURE_2D_MULTISAMPLE when Samples() > 1, else GL_TEXTURE_2D; premultiplied, rows bottom-up,
  // Columns() x Rows() texels.
  GLuint Texture() const { return texture_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int Samples() const { return samples_; } // what the driver gave, 1 without multisampling

private:
  void Release();

  GLuint texture_ = 0, depth_ = 0, fbo_ = 0;
  TPixelRect drawn_;
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0, requested_ = 0, samples_ = 0;
  GLint maxSamples_ = 0; // asked once
  bool clearsTextures_ = false;
};
