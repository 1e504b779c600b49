// What the control painters share for one frame: the primitives, text, bitmaps, the window's style
// and the option controls' marks. Plain links, owned by the window renderer.
#pragma once

#include "platform/controls/style.h"
#include "platform/render/bitmap_textures.h"
#include "platform/render/mark_textures.h"
#include "platform/render/painter.h"
#include "platform/render/text_painter.h"

struct TPaintKit {
  TGlPainter& Painter;
  TGlTextPainter& Text;
  TGlBitmapTextures& Bitmaps;
  TGlMarkTextures& Marks;
  const TStyleBook* Style = nullptr; // the window's, or a default one
};
