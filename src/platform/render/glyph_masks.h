// The option controls' glyph masks (the check box's tick, the drop-down list's arrow) as textures,
// each made the first time it is drawn: a window whose options panel stays shut never builds them.
#pragma once

#include "platform/render/gl_texture.h"

class TGlyphMasks {
public:
  explicit TGlyphMasks(TGlLog& log) : log_(log) {}
  GLuint Tick();
  GLuint Arrow();

private:
  TGlLog& log_;
  TGpuTexture tick_, arrow_;
  bool tickMade_ = false, arrowMade_ = false;
};
