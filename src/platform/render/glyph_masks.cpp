// Masks drawn on the CPU at a size that mipmaps down to the 10-16 pixels the controls use.
#include "platform/render/glyph_masks.h"

#include "platform/render/ui_glyphs.h"

namespace {

constexpr int GlyphMaskSize = 64;

TGpuTexture Made(TGlLog& log, const char* name, const std::vector<std::uint8_t>& mask) {
  return TGpuTexture::FromCoverage(log, name, GlyphMaskSize, GlyphMaskSize, GlyphMaskSize, mask.data(), true);
}

} // namespace

GLuint TGlyphMasks::Tick() {
  if (!tickMade_) tick_ = Made(log_, "tick", TickMask(GlyphMaskSize));
  tickMade_ = true;
  return tick_.Id();
}

GLuint TGlyphMasks::Arrow() {
  if (!arrowMade_) arrow_ = Made(log_, "arrow", DownArrowMask(GlyphMaskSize));
  arrowMade_ = true;
  return arrow_.Id();
}
