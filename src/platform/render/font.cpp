// Fonts for the renderer: fontconfig picks the files, FreeType loads, kerns, hints and rasterises.
// Labels are drawn every frame, so finished lines and single glyph images are both cached; the
// caches only ever grow until a cap, then start over, which is plenty for a window of a dozen labels.
#include "platform/render/font.h"

#include "platform/core/error.h"
#include "platform/core/utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H  // FT_Library, FT_Face, glyph loading and rendering
#include FT_SYNTHESIS_H // slanting and emboldening for systems that lack a true italic or bold
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

constexpr float MaxPixelsPerEm = 1024; // beyond this a label is a mistake, not a wish
constexpr std::size_t MaxCachedLines = 256;
constexpr std::size_t MaxCachedGlyphs = 4096;

struct TGlyphImage {
  int Left = 0; // from the pen position to the first column
  int Top = 0;  // from the baseline up to the first row
  int Width = 0;
  int Rows = 0;
  long Advance = 0;                // 26.6 pixels, hinted
  std::vector<std::uint8_t> Bytes; // Rows x Width, tightly packed
};

struct TOpenFace {
  std::string Path;
  int Index = 0;
  FT_Face Face = nullptr;
};

int StyleSlot(TFontStyle style) {
  return (style.Bold ? 1 : 0) | (style.Italic ? 2 : 0) | (style.Condensed ? 4 : 0);
}

// What the face itself lacks of the asked style and FreeType must fake.
struct TSynthesis {
  bool Bold = false;
  bool Italic = false;
};

std::uint64_t GlyphKey(int faceIndex, TSynthesis synthesis, FT_UInt glyphIndex, long pixelsPerEm26) {
  const auto faceBits = static_cast<std::uint64_t>(faceIndex & 0x3F) << 2 | (synthesis.Bold ? 1u : 0u) |
                        (synthesis.Italic ? 2u : 0u);
  return faceBits << 56 | static_cast<std::uint64_t>(pixelsPerEm26 & 0xFFFFFF) << 32 | glyphIndex;
}

// FreeType's 26.6 fixed point to whole pixels, rounding outward where a box must hold the ink.
int FloorPixels(long v) {
  return static_cast<int>(std::floor(static_cast<double>(v) / 64.0));
}
int CeilPixels(long v) {
  return static_cast<int>(std::ceil(static_cast<double>(v) / 64.0));
}
int RoundPixels(long v) {
  return static_cast<int>(std::lround(static_cast<double>(v) / 64.0));
}

} // namespace

struct TFontLibrary::TState {
  FT_Library Library = nullptr;
  FcConfig* Config = nullptr;
  std::vector<TOpenFace> Faces; // each file opened once; [0] is the regular face
  std::array<int, 8> FaceOfStyle{0, -1, -1, -1, -1, -1, -1, -1}; // into Faces, -1 until first asked for
  std::unordered_map<std::uint64_t, TGlyphImage> Glyphs;
  std::unordered_map<std::string, std::shared_ptr<const TTextBitmap>> Lines;

  // Index into Faces of the best scalable sans-serif match, or -1 when there is none to be had.
  int OpenMatch(bool bold, bool italic, bool condensed = false);
  int FaceIndex(TFontStyle style);
  const TGlyphImage& Glyph(int faceIndex, TSynthesis synthesis, FT_UInt glyphIndex, long pixelsPerEm26);
  std::shared_ptr<const TTextBitmap> LayOut(const std::u32string& text, int faceIndex, TFontStyle style,
                                            long pixelsPerEm26);
};

TFontLibrary::TFontLibrary() : State(std::make_unique<TState>()) {
  if (FT_Init_FreeType(&State->Library) != 0) throw TPlatformError("FreeType ne démarre pas");
  // A configuration of our own rather than fontconfig's process-wide one, so that each library
  // cleans up after itself.
  State->Config = FcInitLoadConfigAndFonts();
  if (State->Config == nullptr) {
    FT_Done_FreeType(State->Library);
    throw TPlatformError("fontconfig ne démarre pas");
  }
  if (State->OpenMatch(false, false) != 0) {
    FcConfigDestroy(State->Config);
    FT_Done_FreeType(State->Library);
    throw TPlatformError("Aucune police sans empattement n'a été trouvée");
  }
}

TFontLibrary::~TFontLibrary() {
  for (TOpenFace& face : State->Faces)
    FT_Done_Face(face.Face);
  FT_Done_FreeType(State->Library);
  FcConfigDestroy(State->Config);
}

FT_Face TFontLibrary::Face(TFontStyle style) {
  return State->Faces[static_cast<std::size_t>(State->FaceIndex(style))].Face;
}

std::string TFontLibrary::FacePath(TFontStyle style) {
  const FT_Face face = Face(style);
  for (const TOpenFace& open : State->Faces)
    if (open.Face == face) return open.Path;
  return {};
}

std::shared_ptr<const TTextBitmap> TFontLibrary::Rasterize(std::string_view utf8, TFontStyle style,
                                                           float size, float scale) {
  const float pixelsPerEm = size * scale;
  if (!(pixelsPerEm > 0) || !std::isfinite(pixelsPerEm)) return std::make_shared<const TTextBitmap>();
  const long pixelsPerEm26 = std::lround(std::min(pixelsPerEm, MaxPixelsPerEm) * 64.0f);

  // Same text, style and 26.6 size give the same pixels, so that is the whole key.
  std::string key(utf8);
  key.push_back('\0');
  key.push_back(static_cast<char>(StyleSlot(style) | (style.Underline ? 8 : 0)));
  key.append(std::to_string(pixelsPerEm26));
  if (const auto found = State->Lines.find(key); found != State->Lines.end()) return found->second;

  auto line = State->LayOut(DecodeUtf8(utf8), State->FaceIndex(style), style, pixelsPerEm26);
  if (State->Lines.size() >= MaxCachedLines) State->Lines.clear();
  State->Lines.emplace(std::move(key), line);
  return line;
}

int TFontLibrary::TState::FaceIndex(TFontStyle style) {
  int& index = FaceOfStyle[static_cast<std::size_t>(StyleSlot(style))];
  if (index < 0) index = std::max(0, OpenMatch(style.Bold, style.Italic, style.Condensed));
  return index;
}

int TFontLibrary::TState::OpenMatch(bool bold, bool italic, bool condensed) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return -1;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Asked for only when wanted: the other faces match exactly as they always have.
  if (condensed) FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_CONDENSED);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue); // the 3D text needs outlines
  FcConfigSubstitute(Config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(Config, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return -1;

  FcChar8* file = nullptr;
  int faceIndex = 0;
  std::string path;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
    path = reinterpret_cast<const char*>(file);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
  FcPatternDestroy(match);
  if (path.empty()) return -1;

  for (std::size_t i = 0; i < Faces.size(); ++i)
    if (Faces[i].Path == path && Faces[i].Index == faceIndex) return static_cast<int>(i);
  FT_Face face = nullptr;
  if (FT_New_Face(Library, path.c_str(), faceIndex, &face) != 0) return -1;
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return -1;
  }
  // Unicode charmap, so code points index glyphs directly; a face without one still draws its
  // missing-glyph box rather than nothing.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  Faces.push_back({path, faceIndex, face});
  return static_cast<int>(Faces.size() - 1);
}

const TGlyphImage& TFontLibrary::TState::Glyph(int faceIndex, TSynthesis synthesis, FT_UInt glyphIndex,
                                               long pixelsPerEm26) {
  const std::uint64_t key = GlyphKey(faceIndex, synthesis, glyphIndex, pixelsPerEm26);
  if (const auto found = Glyphs.find(key); found != Glyphs.end()) return found->second;

  TGlyphImage image;
  const FT_Face face = Faces[static_cast<std::size_t>(faceIndex)].Face;
  // Light hinting snaps only vertically: crisp baselines and x-heights without distorting shapes.
  // Outlines only, so the rendered bitmap is always 8-bit grey.
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    if (synthesis.Italic) FT_GlyphSlot_Oblique(slot);
    if (synthesis.Bold) FT_GlyphSlot_Embolden(slot);
    image.Advance = slot->advance.x;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY &&
        slot->bitmap.buffer != nullptr) {
      const FT_Bitmap& bitmap = slot->bitmap;
      image.Left = slot->bitmap_left;
      image.Top = slot->bitmap_top;
      image.Width = static_cast<int>(bitmap.width);
      image.Rows = static_cast<int>(bitmap.rows);
      image.Bytes.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Rows));
      for (int row = 0; row < image.Rows; ++row) {
        // A negative pitch means FreeType stored the rows bottom-up.
        const unsigned char* source = bitmap.pitch >= 0
                                          ? bitmap.buffer + row * bitmap.pitch
                                          : bitmap.buffer + (image.Rows - 1 - row) * -bitmap.pitch;
        std::memcpy(image.Bytes.data() + static_cast<std::size_t>(row * image.Width), source,
                    static_cast<std::size_t>(image.Width));
      }
    }
  }
  return Glyphs.emplace(key, std::move(image)).first->second;
}

std::shared_ptr<const TTextBitmap> TFontLibrary::TState::LayOut(const std::u32string& text, int faceIndex,
                                                                TFontStyle style, long pixelsPerEm26) {
  const FT_Face face = Faces[static_cast<std::size_t>(faceIndex)].Face;
  auto line = std::make_shared<TTextBitmap>();
  if (FT_Set_Char_Size(face, 0, pixelsPerEm26, 72, 72) != 0) return line;

  struct TPlaced {
    const TGlyphImage* Image;
    int X; // pen position in whole pixels
  };
  std::vector<TPlaced> placed;
  placed.reserve(text.size());
  // Clearing only here, never inside Glyph(), keeps every image of this line alive while it is
  // composed (the map's elements do not move when it grows).
  if (Glyphs.size() + text.size() > MaxCachedGlyphs) Glyphs.clear();
  const bool kerned = FT_HAS_KERNING(face);
  const TSynthesis synthesis{style.Bold && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0,
                             style.Italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0};
  long pen = 0; // 26.6
  FT_UInt previous = 0;
  for (const char32_t cp : text) {
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, cp);
    if (kerned && previous != 0 && glyphIndex != 0) {
      FT_Vector kerning{0, 0};
      if (FT_Get_Kerning(face, previous, glyphIndex, FT_KERNING_DEFAULT, &kerning) == 0) pen += kerning.x;
    }
    const TGlyphImage& image = Glyph(faceIndex, synthesis, glyphIndex, pixelsPerEm26);
    placed.push_back({&image, RoundPixels(pen)});
    pen += image.Advance;
    previous = glyphIndex;
  }

  const FT_Size_Metrics& size = face->size->metrics;
  line->Metrics.Advance = static_cast<float>(pen) / 64.0f;
  line->Metrics.Ascent = static_cast<float>(size.ascender) / 64.0f;
  line->Metrics.Descent = static_cast<float>(-size.descender) / 64.0f;
  line->Metrics.LineHeight = static_cast<float>(size.height) / 64.0f;

  // Bounds in pixels, x right from the pen start, y down from the baseline.
  int left = 0;
  int right = CeilPixels(pen);
  int top = -CeilPixels(size.ascender);
  int bottom = CeilPixels(-size.descender);
  for (const TPlaced& glyph : placed) {
    if (glyph.Image->Width == 0 || glyph.Image->Rows == 0) continue;
    left = std::min(left, glyph.X + glyph.Image->Left);
    right = std::max(right, glyph.X + glyph.Image->Left + glyph.Image->Width);
    top = std::min(top, -glyph.Image->Top);
    bottom = std::max(bottom, -glyph.Image->Top + glyph.Image->Rows);
  }
  int underlineTop = 0, underlineRows = 0;
  if (style.Underline && pen > 0) {
    // The face gives the stroke's centre and thickness in font units.
    const long centre = FT_MulFix(face->underline_position, size.y_scale);
    const long thickness =
        std::max(64L, static_cast<long>(FT_MulFix(face->underline_thickness, size.y_scale)));
    underlineTop = FloorPixels(-centre - thickness / 2);
    underlineRows = std::max(1, RoundPixels(thickness));
    top = std::min(top, underlineTop);
    bottom = std::max(bottom, underlineTop + underlineRows);
  }

  line->OriginX = -left;
  line->BaselineY = -top;
  line->Width = right - left;
  line->Height = bottom - top;
  line->Pitch = (line->Width + 3) & ~3;
  line->Coverage.assign(static_cast<std::size_t>(line->Pitch) * static_cast<std::size_t>(line->Height), 0);

  for (const TPlaced& glyph : placed) {
    const TGlyphImage& image = *glyph.Image;
    const int x0 = line->OriginX + glyph.X + image.Left;
    const int y0 = line->BaselineY - image.Top;
    for (int row = 0; row < image.Rows; ++row) {
      std::uint8_t* target = line->Coverage.data() + static_cast<std::size_t>((y0 + row) * line->Pitch + x0);
      const std::uint8_t* source = image.Bytes.data() + static_cast<std::size_t>(row * image.Width);
      // Neighbours may overlap (kerning, italics): keep the darker coverage rather than summing.
      for (int col = 0; col < image.Width; ++col)
        target[col] = std::max(target[col], source[col]);
    }
  }
  for (int row = 0; row < underlineRows; ++row) {
    std::uint8_t* target = line->Coverage.data() +
                           static_cast<std::size_t>((line->BaselineY + underlineTop + row) * line->Pitch);
    std::fill(target + line->OriginX, target + line->OriginX + CeilPixels(pen), std::uint8_t{255});
  }
  return line;
}
