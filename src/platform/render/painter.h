// The 2D painter: the few primitives every control is drawn with (rounded shapes with fill and
// outline, textured quads, tinted masks, the 3D view's image), in client pixels over a device-pixel
// framebuffer. A frame's primitives go to a paint list first and are then painted only inside what
// changed since the last frame, so an unchanged window costs no drawing at all. Blends premultiplied
// alpha. Knows nothing of controls; a failed shader is logged and skipped.
#pragma once

#include "platform/controls/control.h"
#include "platform/frame/damage.h"
#include "platform/render/gl_log.h"
#include "platform/render/gl_program.h"
#include "platform/frame/paint_list.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

class TGlPainter {
public:
  explicit TGlPainter(TGlLog& log);
  ~TGlPainter();
  TGlPainter(const TGlPainter&) = delete;
  TGlPainter& operator=(const TGlPainter&) = delete;

  // Starts recording a frame of a clientWidth x clientHeight client area, scale device pixels per
  // client pixel. The primitives below only record until Paint.
  void Begin(float clientWidth, float clientHeight, float scale) {
    list_.Begin(clientWidth, clientHeight, scale);
  }
  float Scale() const { return list_.Scale(); }

  // A rectangle with corners rounded by radius, filled by the brush, outlined strokeWidth pixels
  // inside its edge; everything times opacity.
  void Shape(const TRect& r, float radius, const TFillStyle& fill, TColour stroke, float strokeWidth,
             float opacity);
  void Fill(const TRect& r, float radius, TColour colour, float opacity);
  // A premultiplied RGBA texture on r; content: see TPaintCommand.
  void Image(const TRect& r, GLuint texture, std::uint64_t content, const TUvRect& uv, float opacity);
  // A coverage mask (red channel) on r, inked in colour.
  void Mask(const TRect& r, GLuint texture, std::uint64_t content, const TUvRect& uv, TColour colour,
            float opacity);
  // The 3D view's image on r: a width x height texture, rows bottom-up, premultiplied, multisampled
  // when samples > 1 (the samples are averaged here). Its changes are the view's to report. cover:
  // the framebuffer's device pixels where it may show anything, never overlapping (null: all of r);
  // the image is transparent elsewhere, and is not drawn there.
  void ViewImage(const TRect& r, GLuint texture, int samples, int width, int height,
                 const std::vector<TPixelRect>* cover, float opacity);

  // Adds to damage where the frame recorded since Begin differs from the last one painted, in a
  // framebuffer of damage's size (everything when the size or the scale changed).
  void Compare(TDamage& damage) const { list_.Compare(damage); }
  // Clears each damaged rectangle of the bound framebuffer to background (straight RGBA) and paints
  // the recorded primitives that touch it, back to front. The recorded frame becomes the last one.
  void Paint(const TDamage& damage, const float background[4]);

private:
  struct TViewUniforms {
    GLint Rect, Uv, ViewSize, Image, Origin, Opacity;
  };
  // The view image's programs, one per sample count (1: the plain image), each built the first time
  // it is needed.
  struct TViewProgram {
    int Samples = 0;
    TGlProgram Program;
    TViewUniforms U{};
  };
  TViewProgram& ViewProgram(int samples);
  void Draw(const TPaintCommand& c);
  // Draws c inside the damaged rectangle r (the scissor's), a shape's inside with the cheaper program.
  void DrawIn(const TPaintCommand& c, const TPixelRect& r);
  void Scissor(const TPixelRect& r) const;
  void DrawShapeInside(const TPaintCommand& c);
  void UseProgram(GLuint program);

  TGlLog& log_;
  TGlProgram shape_, shapeInside_, texture_;
  std::vector<TViewProgram> view_;
  struct {
    GLint Rect, Uv, ViewSize, Shape, Radius, FillTop, FillBottom, Stroke, StrokeWidth, Opacity, Scale;
  } shapeUniforms_{};
  struct {
    GLint Rect, Uv, ViewSize, Shape, FillTop, FillBottom, Opacity;
  } shapeInsideUniforms_{};
  struct {
    GLint Rect, Uv, ViewSize, Texture, Mask, Tint, Opacity;
  } textureUniforms_{};
  GLuint quadVao_ = 0, quadBuffer_ = 0;
  int framebufferHeight_ = 0;
  GLuint usedProgram_ = 0;
  TPaintList list_;
};
