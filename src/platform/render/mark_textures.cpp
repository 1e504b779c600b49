// Masks drawn on the CPU at a size that mipmaps down to the 10-16 pixels the controls use.
#include "platform/render/mark_textures.h"

#include "platform/render/mark_masks.h"

namespace {

constexpr int MarkMaskSize = 64;

TGlTexture Made(TGlLog& log, const char* name, const std::vector<std::uint8_t>& mask) {
  return TGlTexture::FromCoverage(log, name, MarkMaskSize, MarkMaskSize, MarkMaskSize, mask.data(), true);
}

} // namespace

GLuint TGlMarkTextures::Tick() {
  if (!tickMade_) tick_ = Made(log_, "tick", TickMask(MarkMaskSize));
  tickMade_ = true;
  return tick_.Id();
}

GLuint TGlMarkTextures::Arrow() {
  if (!arrowMade_) arrow_ = Made(log_, "arrow", DownArrowMask(MarkMaskSize));
  arrowMade_ = true;
  return arrow_.Id();
}
