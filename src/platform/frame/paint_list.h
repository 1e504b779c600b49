// One 2D frame as a list of primitives, recorded before anything is painted: each one's look, the
// device pixels it may touch and those it surely paints opaque. The list keeps the last frame too,
// so it can tell where the new one differs. Plain data and arithmetic: no GL, and nothing of the
// painter that draws the list or of the controls that fill it. What a textured primitive shows is
// named by its source (a bitmap, a mark, a line of text, a 3D view); the painter finds its texture.
#pragma once

#include "platform/controls/control.h"
#include "platform/frame/damage.h"
#include "platform/frame/text_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class TViewport3D;

// The option controls' marks, drawn as masks.
enum class TPaintMark : std::uint8_t { None, Tick, Arrow };

struct TUvRect {
  float U0 = 0, V0 = 0, U1 = 1, V1 = 1; // texture coordinates at the quad's top-left and bottom-right
  bool operator==(const TUvRect&) const = default;
};

// One recorded primitive.
struct TPaintCommand {
  enum class TKind : std::uint8_t { Shape, Image, Mask, View };
  TKind Kind = TKind::Shape;
  TRect Quad;  // client pixels
  TRect Shape; // the shape's own rectangle, inside Quad
  TUvRect Uv;
  float Radius = 0, StrokeWidth = 0, Opacity = 1;
  TColour FillTop = 0, FillBottom = 0, Stroke = 0, Tint = 0;
  const TPixelImage* Bitmap = nullptr; // an image's
  TPaintMark Mark = TPaintMark::None;  // a mask's: a mark,
  const TTextBitmap* Text = nullptr;   // or a line of text
  const TViewport3D* View = nullptr;   // the view whose image it shows
  std::uint64_t Content = 0;           // changes whenever the source's pixels do (the view's image: never)
  int Samples = 1, ImageWidth = 0, ImageHeight = 0; // the 3D view's image
  TPixelRect Bounds;                                // the device pixels it may touch
  TPixelRect Opaque;                                // the device pixels it surely paints opaque
  TPixelRect Inside; // a shape's device pixels that show its fill alone: no edge, corner or outline
  // The device pixels where the view's image may show anything, null for all of them; what the
  // image shows is the 3D view's own damage to report, so this is never compared.
  const std::vector<TPixelRect>* Cover = nullptr;
  // Where the view's image is surely opaque (top to bottom, rows apart), never compared either.
  const std::vector<TPixelRect>* OpaqueParts = nullptr;
  bool SameLook(const TPaintCommand& o) const;
};

class TPaintList {
public:
  // Starts a frame of a clientWidth x clientHeight client area, scale device pixels per client pixel.
  void Begin(float clientWidth, float clientHeight, float scale);
  float Width() const { return width_; }
  float Height() const { return height_; }
  float Scale() const { return scale_; }

  // The primitives, as the painter describes them; each is recorded as given.
  void Shape(const TRect& r, float radius, const TFillStyle& fill, TColour stroke, float strokeWidth,
             float opacity);
  void Image(const TRect& r, const TPixelImage& bitmap, std::uint64_t content, const TUvRect& uv,
             float opacity);
  void Mask(const TRect& r, TPaintMark mark, const TTextBitmap* text, std::uint64_t content,
            const TUvRect& uv, TColour colour, float opacity);
  void View(const TRect& r, const TViewport3D& view, int samples, int width, int height,
            const std::vector<TPixelRect>* cover, const std::vector<TPixelRect>* opaque, float opacity);

  // The frame recorded since Begin, back to front.
  const std::vector<TPaintCommand>& Commands() const { return frame_; }
  // Adds to damage where the frame recorded since Begin differs from the last one kept, in a
  // framebuffer of damage's size (everything when the size or the scale changed).
  void Compare(TDamage& damage) const;
  // The last command that paints the whole of r opaque, so that nothing before it shows there.
  std::optional<std::size_t> LastCovering(const TPixelRect& r) const {
    return LastCovering([&](const TPaintCommand& c) { return c.Opaque.Contains(r); });
  }
  // The same as covers(c) tells it.
  template <class TCovers> std::optional<std::size_t> LastCovering(TCovers covers) const {
    for (std::size_t i = frame_.size(); i > 0; --i)
      if (covers(frame_[i - 1])) return i - 1;
    return std::nullopt;
  }
  // The recorded frame becomes the last one.
  void Keep();

private:
  TPaintCommand& Record(TPaintCommand::TKind kind, const TRect& quad);

  float width_ = 1, height_ = 1, scale_ = 1;
  std::vector<TPaintCommand> frame_, last_; // keep their storage between frames
  float lastWidth_ = 0, lastHeight_ = 0, lastScale_ = 0;
};
