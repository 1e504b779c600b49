// Label text: UTF-8 decoding, line layout and coverage bitmaps from the system's sans-serif faces.
// Runs against the fonts installed on the machine (DejaVu Sans on Debian); needs no display.
#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// ---- Bitmaps ----

// Strongly inked pixels only, so antialiasing fringes do not decide a test.
constexpr int Ink = 128;

struct TInk {
  int Top = 0;    // first inked row, counted down from the baseline (negative above it)
  int Bottom = 0; // one past the last inked row, likewise
  double Sum = 0; // total coverage, in fully inked pixels
  bool Any = false;
};

TInk InkOf(const TTextBitmap& b) {
  TInk ink;
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) {
      const int c = b.Coverage[static_cast<std::size_t>(y * b.Pitch + x)];
      ink.Sum += c / 255.0;
      if (c < Ink) continue;
      if (!ink.Any) ink.Top = y - b.BaselineY;
      ink.Any = true;
      ink.Bottom = y - b.BaselineY + 1;
    }
  return ink;
}

// How far the ink's upper third leans right of its lower third, in pixels.
double LeanOf(const TTextBitmap& b) {
  const TInk ink = InkOf(b);
  const int third = (ink.Bottom - ink.Top) / 3;
  auto centre = [&](int from, int to) {
    double sum = 0, weight = 0;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < b.Width; ++x) {
        const int c = b.Coverage[static_cast<std::size_t>((y + b.BaselineY) * b.Pitch + x)];
        sum += c * x;
        weight += c;
      }
    return weight > 0 ? sum / weight : 0.0;
  };
  return centre(ink.Top, ink.Top + third) - centre(ink.Bottom - third, ink.Bottom);
}

// What a painter relies on, whatever the text.
void ExpectWellFormed(const TTextBitmap& b) {
  EXPECT_EQ(b.Pitch % 4, 0);
  EXPECT_GE(b.Pitch, b.Width);
  EXPECT_EQ(b.Coverage.size(), static_cast<std::size_t>(b.Pitch) * static_cast<std::size_t>(b.Height));
  EXPECT_GE(b.OriginX, 0);
  EXPECT_LE(float(b.OriginX) + std::ceil(b.Metrics.Advance), float(b.Width));
  EXPECT_GE(b.BaselineY, std::ceil(b.Metrics.Ascent));
  EXPECT_GE(b.Height - b.BaselineY, std::ceil(b.Metrics.Descent));
}

const TFontStyle Regular{};
const TFontStyle Bold{true, false, false};
const TFontStyle Italic{false, true, false};
const TFontStyle BoldItalic{true, true, false};
const TFontStyle Underlined{false, false, true};

// Bold must ink more and italic must lean, whether the system has true faces or they are faked.
void ExpectStylesShowInInk(TFontLibrary& fonts) {
  const double regularInk = InkOf(*fonts.Rasterize("l", Regular, 40)).Sum;
  struct TCase {
    const char* Name;
    TFontStyle Style;
    bool Heavier, Leaning;
  };
  const TCase cases[] = {{"regular", Regular, false, false},
                         {"bold", Bold, true, false},
                         {"italic", Italic, false, true},
                         {"bold italic", BoldItalic, true, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto line = fonts.Rasterize("l", c.Style, 40);
    ExpectWellFormed(*line);
    const double ratio = InkOf(*line).Sum / regularInk;
    if (c.Heavier)
      EXPECT_GT(ratio, 1.2);
    else
      EXPECT_NEAR(ratio, 1.0, 0.1);
    if (c.Leaning)
      EXPECT_GT(LeanOf(*line), 2.0);
    else
      EXPECT_NEAR(LeanOf(*line), 0.0, 0.75);
  }
}

// Sets an environment variable for a scope, restoring the old value even when the scope throws.
class TEnvironment {
public:
  TEnvironment(const char* name, const std::string& value) : Name(name) {
    const char* old = std::getenv(name);
    Had = old != nullptr;
    if (Had) Old = old;
    setenv(name, value.c_str(), 1);
  }
  ~TEnvironment() {
    if (Had)
      setenv(Name, Old.c_str(), 1);
    else
      unsetenv(Name);
  }
  TEnvironment(const TEnvironment&) = delete;
  TEnvironment& operator=(const TEnvironment&) = delete;

private:
  const char* Name;
  bool Had = false;
  std::string Old;
};

class FontLibraryTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Fonts = std::make_unique<TFontLibrary>(); }
  static void TearDownTestSuite() { Fonts.reset(); }
  static std::unique_ptr<TFontLibrary> Fonts;
};
std::unique_ptr<TFontLibrary> FontLibraryTest::Fonts;

TEST_F(FontLibraryTest, ScoreDigitInBold22IsInkedAboveTheBaseline) {
  const auto line = Fonts->Rasterize("0", Bold, 22);
  ExpectWellFormed(*line);
  EXPECT_GT(line->Metrics.Ascent, 0);
  EXPECT_GT(line->Metrics.Descent, 0);
  EXPECT_GE(line->Metrics.LineHeight, line->Metrics.Ascent);
  EXPECT_GT(line->Metrics.Advance, 5);
  const TInk ink = InkOf(*line);
  ASSERT_TRUE(ink.Any);
  EXPECT_LE(ink.Top, -12); // a digit stands about three quarters of the em tall
  EXPECT_LE(ink.Bottom, 0);
  EXPECT_GE(-ink.Top, 0.6 * line->Metrics.Ascent);
}

TEST_F(FontLibraryTest, DescendersAndUnderlinesReachBelowTheBaseline) {
  struct TCase {
    const char* Text;
    TFontStyle Style;
    bool Below;
  };
  const TCase cases[] = {
      {"x", Regular, false}, {"g", Regular, true}, {"p", Bold, true}, {"x", Underlined, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + (c.Style.Underline ? " underlined" : ""));
    const auto line = Fonts->Rasterize(c.Text, c.Style, 22);
    ExpectWellFormed(*line);
    EXPECT_EQ(InkOf(*line).Bottom > 0, c.Below);
  }
}

TEST_F(FontLibraryTest, AccentedLettersAreOneGlyphWithTheirAccent) {
  const auto plain = Fonts->Rasterize("e", Regular, 22);
  const auto accented = Fonts->Rasterize("é", Regular, 22);
  EXPECT_NEAR(accented->Metrics.Advance, plain->Metrics.Advance, 0.5);
  EXPECT_LE(InkOf(*accented).Top, InkOf(*plain).Top - 3);

  // Read as two Latin-1 characters, the é would add most of an em to each line.
  const std::pair<const char*, const char*> lines[] = {{"Anticrénelage :", "Anticrenelage :"},
                                                       {"Gagné :)", "Gagne :)"}};
  for (const auto& [withAccent, without] : lines) {
    SCOPED_TRACE(withAccent);
    EXPECT_NEAR(Fonts->Rasterize(withAccent, Regular, 14)->Metrics.Advance,
                Fonts->Rasterize(without, Regular, 14)->Metrics.Advance, 1.0);
  }
}

TEST_F(FontLibraryTest, KerningPullsPairsTogether) {
  const float pair = Fonts->Rasterize("To", Regular, 22)->Metrics.Advance;
  const float apart = Fonts->Rasterize("T", Regular, 22)->Metrics.Advance +
                      Fonts->Rasterize("o", Regular, 22)->Metrics.Advance;
  EXPECT_LE(pair, apart - 2);
}

TEST_F(FontLibraryTest, EmptyAndIllFormedTextDrawSafely) {
  const auto empty = Fonts->Rasterize("", Regular, 12);
  ExpectWellFormed(*empty);
  EXPECT_EQ(empty->Metrics.Advance, 0);
  EXPECT_EQ(empty->Width, 0);
  EXPECT_FALSE(InkOf(*empty).Any);

  // Broken bytes show as replacement marks rather than vanishing.
  for (const char* text : {"A\xFF"
                           "B",
                           "\xC3", "\xF0\x9F\x98", "\xED\xA0\x80", "\x80\x80\x80"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    const auto line = Fonts->Rasterize(text, Bold, 22);
    ExpectWellFormed(*line);
    EXPECT_GT(line->Metrics.Advance, 0);
    EXPECT_TRUE(InkOf(*line).Any);
  }
}

TEST_F(FontLibraryTest, SizesThatAreNotPositiveDrawNothing) {
  const std::pair<float, float> sizes[] = {{0, 1}, {-12, 1}, {12, 0}, {std::nanf(""), 1}};
  for (const auto& [size, scale] : sizes) {
    SCOPED_TRACE(::testing::Message() << size << " x " << scale);
    const auto line = Fonts->Rasterize("Jouer", Regular, size, scale);
    EXPECT_EQ(line->Width, 0);
    EXPECT_EQ(line->Height, 0);
    EXPECT_EQ(line->Metrics.Advance, 0);
  }
}

TEST_F(FontLibraryTest, ScaleMultipliesThePixelSize) {
  const auto doubled = Fonts->Rasterize("Rapide", Regular, 12, 2);
  const auto large = Fonts->Rasterize("Rapide", Regular, 24);
  const auto small = Fonts->Rasterize("Rapide", Regular, 12);
  EXPECT_EQ(doubled->Coverage, large->Coverage);
  EXPECT_EQ(doubled->Metrics.Advance, large->Metrics.Advance);
  EXPECT_NEAR(doubled->Metrics.Advance, 2 * small->Metrics.Advance, 3);
  EXPECT_NEAR(doubled->Metrics.Ascent, 2 * small->Metrics.Ascent, 2);
}

TEST_F(FontLibraryTest, LinesComeBackFromTheCacheUnchanged) {
  const auto first = Fonts->Rasterize("Vitesse :", Bold, 14);
  const std::vector<std::uint8_t> pixels = first->Coverage;
  EXPECT_EQ(Fonts->Rasterize("Vitesse :", Bold, 14), first);

  // Enough other lines and sizes to overflow both the line and the glyph caches.
  for (int i = 0; i < 1100; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%05d", i * 7);
    Fonts->Rasterize(text, Bold, 10 + static_cast<float>(i) / 64);
  }
  const auto again = Fonts->Rasterize("Vitesse :", Bold, 14);
  EXPECT_EQ(again->Coverage, pixels);
  EXPECT_EQ(first->Coverage, pixels); // a caller's copy survives the eviction
}

TEST_F(FontLibraryTest, StylesShowInTheInk) {
  EXPECT_NE(Fonts->FacePath(Bold), Fonts->FacePath(Regular)); // Debian's core fonts carry a bold face
  ExpectStylesShowInInk(*Fonts);
}

// A system with nothing but the regular face: every style falls back to it, and bold and italic are
// synthesised rather than lost.
TEST_F(FontLibraryTest, OnlyARegularFaceInstalledStillGivesEveryStyle) {
  const std::string regular = Fonts->FacePath(Regular);
  ASSERT_FALSE(regular.empty());
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("rondelo-fonts-" + std::to_string(getpid()));
  fs::create_directories(root / "fonts");
  fs::copy_file(regular, root / "fonts" / fs::path(regular).filename(), fs::copy_options::overwrite_existing);
  std::ofstream(root / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>"
                                     << (root / "fonts").string() << "</dir>\n  <cachedir>"
                                     << (root / "cache").string() << "</cachedir>\n</fontconfig>\n";

  {
    const TEnvironment lonely("FONTCONFIG_FILE", (root / "fonts.conf").string());
    TFontLibrary lone;
    for (const TFontStyle style : {Regular, Bold, Italic, BoldItalic})
      EXPECT_EQ(fs::path(lone.FacePath(style)).filename(), fs::path(regular).filename());
    ExpectStylesShowInInk(lone);
  }
  fs::remove_all(root);
}

} // namespace
