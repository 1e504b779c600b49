// Text in the 2D pass: one line rasterised by the font library at the device scale, kept as a
// texture per place it is shown (a label, a list's item) until its text or settings change, and
// placed on whole device pixels so it stays crisp. Knows nothing of which control asked.
#pragma once

#include "platform/controls/control.h"
#include "platform/render/font.h"
#include "platform/render/gl_texture.h"
#include "platform/render/painter.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

struct TTextLook {
  TFontStyle Style;
  float Size = 12; // client pixels per em
  TColour Color = 0xFFFFFFFF;
  TTextAlign HorzAlign = TTextAlign::Leading;
  TTextAlign VertAlign = TTextAlign::Center;
  // A line drawn wider than its box is drawn with the family's condensed face instead (a label's
  // design sizes stay; only the text that would run out of its box changes).
  bool CondenseToFit = false;
};

class TGlTextPainter {
public:
  // fonts may be null (no font could be loaded): text is then skipped.
  TGlTextPainter(TGlLog& log, TFontLibrary* fonts, TGlPainter& painter)
      : log_(log), fonts_(fonts), painter_(painter) {}

  // One line in r, aligned by the look; owner and slot name the place, for the texture cache.
  void Draw(const void* owner, int slot, std::string_view text, const TTextLook& look, const TRect& r,
            float opacity);

private:
  struct TEntry {
    std::string Text;
    TFontStyle Style;
    float Size = 0, Scale = 0;
    std::shared_ptr<const TTextBitmap> Bitmap;
    TGlTexture Texture;
    std::uint64_t Content = 0; // a new number for every texture made
  };
  const TEntry* Prepare(const void* owner, int slot, std::string_view text, const TTextLook& look);
  // The look's style, condensed when the look asks for it and the line's ink is wider than width
  // device pixels.
  TFontStyle StyleToFit(std::string_view text, const TTextLook& look, float width);

  TGlLog& log_;
  TFontLibrary* fonts_;
  TGlPainter& painter_;
  std::map<std::pair<const void*, int>, TEntry> entries_;
  std::uint64_t made_ = 0;
};
