// The 2D painter: plays a frame's paint list (frame/paint_list.h), the few primitives every control
// is drawn with (rounded shapes with fill and outline, textured quads, tinted masks, the 3D view's
// image), in client pixels over a device-pixel framebuffer, only inside what changed since the last
// frame, so an unchanged window costs no drawing at all. Blends premultiplied alpha. Knows nothing
// of controls; a failed shader is logged and skipped, and so is a primitive without its texture.
#pragma once

#include "platform/controls/control.h"
#include "platform/frame/damage.h"
#include "platform/frame/paint_list.h"
#include "platform/render/gl_log.h"
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

// The textures a list's primitives name: 0 when there is none.
class TPaintTextures {
public:
  virtual ~TPaintTextures() = default;
  // samples: the texture's samples per pixel (a view's image may be multisampled).
  virtual GLuint TextureOf(const TPaintCommand& c, int& samples) = 0;
};

class TGlPainter {
public:
  explicit TGlPainter(TGlLog& log);
  ~TGlPainter();
  TGlPainter(const TGlPainter&) = delete;
  TGlPainter& operator=(const TGlPainter&) = delete;

  // Clears each damaged rectangle of the bound framebuffer to background (straight RGBA) and paints
  // the list's primitives that touch it, back to front.
  void Paint(const TPaintList& list, const TDamage& damage, const float background[4],
             TPaintTextures& textures);
  // Plain: what lies under a 3D view's surely opaque part is painted too, as it was before the
  // painter knew of such parts (a reference the shortcut is held to).
  void SetPlain(bool plain) { plain_ = plain; }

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
  bool ViewShown(const TPaintCommand& c); // its image and program are there
  // c surely paints all of r opaque this frame.
  bool Covers(const TPaintCommand& c, const TPixelRect& r);
  // The parts of r, large enough to paint apart, where the view c surely paints opaque this frame.
  void OpaqueIn(const TPaintCommand& c, const TPixelRect& r);
  // The base of r: the last primitive covering it, else the background.
  void PaintBase(const std::optional<std::size_t>& cover, const TPaintCommand& reset, const TPixelRect& r,
                 bool all);
  // The view c blended over the part r beside one of its opaque parts, in one go: where its image
  // is transparent, blending it leaves the pixels as they are.
  void DrawBeside(const TPaintCommand& c, const TPixelRect& r);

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
  bool plain_ = false;
  std::vector<TPixelRect> opaque_; // OpaqueIn's
  struct TAround {
    TPixelRect Rect;
    bool Beside = false; // of an opaque part, in its rows
  };
  std::vector<TAround> around_;        // the rest of a damaged rectangle
  const TPaintList* list_ = nullptr;   // while painting
  TPaintTextures* textures_ = nullptr; // while painting
};
