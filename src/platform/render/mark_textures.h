// The option controls' marks (the check box's tick, the drop-down list's arrow) as textures of their
// masks, each made the first time it is drawn: a window whose options panel stays shut never builds
// them. The masks themselves are drawn on the CPU (mark_masks.h).
#pragma once

#include "platform/render/gl_texture.h"

class TGlMarkTextures {
public:
  explicit TGlMarkTextures(TGlLog& log) : log_(log) {}
  GLuint Tick();
  GLuint Arrow();

private:
  TGlLog& log_;
  TGlTexture tick_, arrow_;
  bool tickMade_ = false, arrowMade_ = false;
};
