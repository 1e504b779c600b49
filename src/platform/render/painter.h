// The 2D painter: the few primitives every control is drawn with (rounded shapes with fill and
// outline, textured quads, tinted masks), in client pixels over a device-pixel framebuffer.
// Blends premultiplied alpha. Knows nothing of controls; a failed shader is logged and skipped.
#pragma once

#include "platform/controls/control.h"
#include "platform/render/gl_log.h"
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

struct TUvRect {
  float U0 = 0, V0 = 0, U1 = 1, V1 = 1; // texture coordinates at the quad's top-left and bottom-right
};

class TPainter {
public:
  explicit TPainter(TGlLog& log);
  ~TPainter();
  TPainter(const TPainter&) = delete;
  TPainter& operator=(const TPainter&) = delete;

  // Starts painting a clientWidth x clientHeight client area onto the bound framebuffer, scale
  // device pixels per client pixel. Sets the blending and leaves depth testing off.
  void Begin(float clientWidth, float clientHeight, float scale);
  float Scale() const { return scale_; }

  // A rectangle with corners rounded by radius, filled by the brush, outlined strokeWidth pixels
  // inside its edge; everything times opacity.
  void Shape(const TRectF& r, float radius, const TBrush& fill, TAlphaColor stroke, float strokeWidth,
             float opacity);
  void Fill(const TRectF& r, float radius, TAlphaColor colour, float opacity);
  // A premultiplied RGBA texture on r.
  void Image(const TRectF& r, GLuint texture, const TUvRect& uv, float opacity);
  // A coverage mask (red channel) on r, inked in colour.
  void Mask(const TRectF& r, GLuint texture, const TUvRect& uv, TAlphaColor colour, float opacity);

private:
  void SetQuad(GLuint program, GLint rect, GLint uvLoc, const TRectF& r, const TUvRect& uv);

  TGlProgram shape_, texture_;
  struct {
    GLint Rect, Uv, ViewSize, Shape, Radius, FillTop, FillBottom, Stroke, StrokeWidth, Opacity, Scale;
  } shapeUniforms_{};
  struct {
    GLint Rect, Uv, ViewSize, Texture, Mask, Tint, Opacity;
  } textureUniforms_{};
  GLuint quadVao_ = 0, quadBuffer_ = 0;
  float width_ = 1, height_ = 1, scale_ = 1;
};

// ARGB 0xAARRGGBB to four straight channels in 0..1.
void ColourChannels(TAlphaColor colour, float out[4]);
