// What the control painters share for one frame: the primitives, text, bitmaps, the window's style
// and the option controls' glyph masks. Plain links, owned by the window renderer.
#pragma once

#include "platform/controls/style.h"
#include "platform/render/bitmap_textures.h"
#include "platform/render/glyph_masks.h"
#include "platform/render/painter.h"
#include "platform/render/text_painter.h"

struct TPaintKit {
  TPainter& Painter;
  TTextPainter& Text;
  TBitmapTextures& Bitmaps;
  TGlyphMasks& Masks;
  const TStyleBook* Style = nullptr; // the window's, or a default one
};
