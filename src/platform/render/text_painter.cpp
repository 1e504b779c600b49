// Text textures and their placement by the line box (ascent to descent, pen start to pen end).
#include "platform/render/text_painter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// Draws single lines of text as tinted coverage masks, each place's texture being kept between
// frames. Draw first settles the style through StyleToFit, then has Prepare reuse or rebuild the
// entry for that owner and slot, and finally aligns the line box and hands the mask to the
// painter. Colour, opacity and alignment are applied at drawing, so changing them rebuilds
// nothing; text, style, size or scale does.
const TGlTextPainter::TEntry* TGlTextPainter::Prepare(const void* owner, int slot, std::string_view text,
                                                      const TTextLook& look) {
  if (!fonts_ || text.empty() || look.Size <= 0) return nullptr;
  const float scale = painter_.Scale();
  TEntry& e = entries_[{owner, slot}];
  if (e.Bitmap && e.Text == text && e.Style == look.Style && e.Size == look.Size && e.Scale == scale)
    return &e;
  e.Text.assign(text);
  e.Style = look.Style;
  e.Size = look.Size;
  e.Scale = scale;
  e.Content = ++made_;
  // Dropped before rasterising, so a failure or a bitmap without area cannot leave the previous
  // text's texture showing.
  e.Texture = TGlTexture();
  try {
    e.Bitmap = fonts_->Rasterize(text, look.Style, look.Size, scale);
  } catch (const std::exception& error) {
    log_.Once(std::string("le texte ne peut pas être dessiné : ") + error.what());
    // A non-null empty bitmap marks the failure as cached: the same request is not rasterised
    // again here, and Draw finds no texture and skips it.
    e.Bitmap = std::make_shared<TTextBitmap>();
  }
  const TTextBitmap& b = *e.Bitmap;
  if (b.Width > 0 && b.Height > 0)
    e.Texture = TGlTexture::FromCoverage(log_, "text", b.Width, b.Height, b.Pitch, b.Coverage.data(), false);
  return &e;
}

namespace {

// Columns from the first inked one to the last: how wide the line is drawn.
int InkWidth(const TTextBitmap& b) {
  int first = b.Width, last = -1;
  for (int row = 0; row < b.Height; ++row) {
    const std::uint8_t* line = b.Coverage.data() + std::size_t(row) * std::size_t(b.Pitch);
    for (int col = 0; col < b.Width; ++col)
      if (line[col]) first = std::min(first, col), last = std::max(last, col);
  }
  // Ink in columns 3 to 10 gives 8; a blank bitmap 20 wide gives -1 - 20 + 1 = -20, raised to 0.
  return std::max(0, last - first + 1);
}

} // namespace

TFontStyle TGlTextPainter::StyleToFit(std::string_view text, const TTextLook& look, float width) {
  if (!look.CondenseToFit || !fonts_ || text.empty() || look.Size <= 0) return look.Style;
  try {
    if (float(InkWidth(*fonts_->Rasterize(text, look.Style, look.Size, painter_.Scale()))) <= width)
      return look.Style;
  } catch (const std::exception&) {
    return look.Style; // Prepare reports it
  }
  TFontStyle condensed = look.Style;
  // The condensed line is not measured again, so a very long one may still overrun its box.
  condensed.Condensed = true;
  return condensed;
}

void TGlTextPainter::Draw(const void* owner, int slot, std::string_view text, const TTextLook& asked,
                          const TRect& r, float opacity) {
  TTextLook look = asked;
  look.Style = StyleToFit(text, asked, (r.Right - r.Left) * painter_.Scale());
  const TEntry* e = Prepare(owner, slot, text, look);
  if (!e || !e->Texture.Id()) return;
  const TTextBitmap& b = *e->Bitmap;
  const float s = painter_.Scale();
  // Placement in device pixels, then snapped: a glyph image drawn between pixels turns to mush.
  const float lineWidth = b.Metrics.Advance, lineHeight = b.Metrics.Ascent + b.Metrics.Descent;
  const float left = r.Left * s, top = r.Top * s, right = r.Right * s, bottom = r.Bottom * s;
  float penX = left, lineTop = top;
  if (look.HorzAlign == TTextAlign::Center) penX = left + (right - left - lineWidth) / 2;
  if (look.HorzAlign == TTextAlign::Trailing) penX = right - lineWidth;
  if (look.VertAlign == TTextAlign::Center) lineTop = top + (bottom - top - lineHeight) / 2;
  if (look.VertAlign == TTextAlign::Trailing) lineTop = bottom - lineHeight;
  // With a box from 20 to 220 and an advance of 101, centring puts the pen at 69.5, rounded to 70;
  // an OriginX of 2 then starts the bitmap at 68.
  const float x = std::round(penX) - float(b.OriginX);
  const float y = std::round(lineTop + b.Metrics.Ascent) - float(b.BaselineY);
  const TRect dst{x / s, y / s, (x + float(b.Width)) / s, (y + float(b.Height)) / s};
  painter_.Mask(dst, e->Texture.Id(), e->Content, {}, look.Color, opacity);
}
