// Recording 2D primitives with the pixels they reach, and comparing a frame with the last one.
// Arithmetic only: how a primitive is drawn is the painter's business.
#include "platform/frame/paint_list.h"

#include <algorithm>
#include <cmath>

namespace {

bool SameRect(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

} // namespace

bool TPaintCommand::SameLook(const TPaintCommand& o) const {
  return Kind == o.Kind && SameRect(Quad, o.Quad) && SameRect(Shape, o.Shape) && Uv == o.Uv &&
         Radius == o.Radius && StrokeWidth == o.StrokeWidth && Opacity == o.Opacity && FillTop == o.FillTop &&
         FillBottom == o.FillBottom && Stroke == o.Stroke && Tint == o.Tint && Bitmap == o.Bitmap &&
         Mark == o.Mark && Text == o.Text && View == o.View && Content == o.Content && Samples == o.Samples &&
         ImageWidth == o.ImageWidth && ImageHeight == o.ImageHeight;
}

void TPaintList::Begin(float clientWidth, float clientHeight, float scale) {
  width_ = clientWidth > 0 ? clientWidth : 1;
  height_ = clientHeight > 0 ? clientHeight : 1;
  scale_ = scale > 0 ? scale : 1;
  frame_.clear();
}

TPaintCommand& TPaintList::Record(TPaintCommand::TKind kind, const TRect& quad) {
  TPaintCommand& c = frame_.emplace_back();
  c.Kind = kind;
  c.Quad = quad;
  // A pixel more all round: linear filtering and anti-aliased edges reach into the next pixel.
  c.Bounds = {int(std::floor(quad.Left * scale_)) - 1, int(std::floor(quad.Top * scale_)) - 1,
              int(std::ceil(quad.Right * scale_)) + 1, int(std::ceil(quad.Bottom * scale_)) + 1};
  return c;
}

void TPaintList::Shape(const TRect& r, float radius, const TFillStyle& fill, TColour stroke,
                       float strokeWidth, float opacity) {
  // One device pixel of margin, so the anti-aliased rim outside the edge is not cut off.
  const float m = 1 / scale_;
  TPaintCommand& c = Record(TPaintCommand::TKind::Shape, {r.Left - m, r.Top - m, r.Right + m, r.Bottom + m});
  c.Shape = r;
  c.Radius = radius;
  if (fill.Kind == TFillStyle::TKind::Solid) c.FillTop = c.FillBottom = fill.Color;
  if (fill.Kind == TFillStyle::TKind::Gradient) c.FillTop = fill.Top, c.FillBottom = fill.Bottom;
  c.Stroke = stroke;
  c.StrokeWidth = strokeWidth;
  c.Opacity = opacity;
  // Past the corners' radius and the outline, and a device pixel more than the half pixel over
  // which an edge fades: the fill alone.
  const float in = std::max(radius, 0.0f) + std::max(strokeWidth, 0.0f);
  c.Inside = {int(std::ceil((r.Left + in) * scale_)) + 1, int(std::ceil((r.Top + in) * scale_)) + 1,
              int(std::floor((r.Right - in) * scale_)) - 1, int(std::floor((r.Bottom - in) * scale_)) - 1};
  // Square corners, opaque colours and no fading: nothing of what lies below shows through a pixel
  // whose centre lies half a pixel or more inside the edge (the edge's coverage reaches 1 there).
  const bool opaque = opacity >= 1 && radius <= 0 && (c.FillTop >> 24) == 0xFF &&
                      (c.FillBottom >> 24) == 0xFF && (strokeWidth <= 0 || (stroke >> 24) == 0xFF);
  if (opaque)
    c.Opaque = {int(std::ceil(r.Left * scale_)), int(std::ceil(r.Top * scale_)),
                int(std::floor(r.Right * scale_)), int(std::floor(r.Bottom * scale_))};
}

void TPaintList::Image(const TRect& r, const TPixelImage& bitmap, std::uint64_t content, const TUvRect& uv,
                       float opacity) {
  TPaintCommand& c = Record(TPaintCommand::TKind::Image, r);
  c.Bitmap = &bitmap;
  c.Content = content;
  c.Uv = uv;
  c.Opacity = opacity;
}

void TPaintList::Mask(const TRect& r, TPaintMark mark, const TTextBitmap* text, std::uint64_t content,
                      const TUvRect& uv, TColour colour, float opacity) {
  TPaintCommand& c = Record(TPaintCommand::TKind::Mask, r);
  c.Mark = mark;
  c.Text = text;
  c.Content = content;
  c.Uv = uv;
  c.Tint = colour;
  c.Opacity = opacity;
}

void TPaintList::View(const TRect& r, const TViewport3D& view, int samples, int width, int height,
                      const std::vector<TPixelRect>* cover, const std::vector<TPixelRect>* opaque,
                      float opacity) {
  TPaintCommand& c = Record(TPaintCommand::TKind::View, r);
  c.View = &view;
  c.Cover = cover;
  c.OpaqueParts = opaque;
  c.Samples = samples;
  c.ImageWidth = width;
  c.ImageHeight = height;
  c.Opacity = opacity;
}

void TPaintList::Compare(TDamage& damage) const {
  if (width_ != lastWidth_ || height_ != lastHeight_ || scale_ != lastScale_ ||
      frame_.size() != last_.size()) {
    damage.AddAll();
    return;
  }
  for (std::size_t i = 0; i < frame_.size(); ++i)
    if (!frame_[i].SameLook(last_[i])) {
      damage.Add(frame_[i].Bounds);
      damage.Add(last_[i].Bounds);
    }
}

void TPaintList::Keep() {
  last_.swap(frame_);
  lastWidth_ = width_;
  lastHeight_ = height_;
  lastScale_ = scale_;
}
