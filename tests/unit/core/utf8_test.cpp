// The one UTF-8 decoder: well-formed text, every kind of ill-formed sequence, and the options file's
// lone surrogates, which it keeps when asked to.
#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Byte strings go through DecodeUtf8 and are compared with whole UTF-32 strings, so an extra or
// missing replacement character fails as surely as a wrong one. The two tables share this row
// type, whose Name labels a failure. The later tests turn to the surrogate option, to
// DecodeCodePoint's reported length and to the round trip through AppendUtf8.
struct TDecodeCase {
  const char* Name;
  std::string Bytes;
  std::u32string Expected;
};

TEST(Utf8, DecodesWellFormedText) {
  const TDecodeCase cases[] = {
      {"ascii", "Jouer", U"Jouer"},
      {"two-byte accents", "Gagné :)", U"Gagn\u00E9 :)"},
      {"label", "Anticrénelage :", U"Anticr\u00E9nelage :"},
      {"three-byte", "\xE2\x82\xAC", U"\u20AC"},
      {"four-byte", "\xF0\x9F\x98\x80!", U"\U0001F600!"},
      {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"empty", "", U""},
  };
  for (const TDecodeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DecodeUtf8(c.Bytes), c.Expected);
  }
}

TEST(Utf8, ReplacesEachIllFormedSequenceByOneReplacementCharacter) {
  // A cut-off but so far valid prefix counts as one sequence: E2 82 before X gives one U+FFFD.
  // Where the second byte can't follow the lead, as in E0 80 AF, each byte gives its own, here
  // three. Literals are split after an escape because \x would take a following B or e as another
  // hex digit.
  const TDecodeCase cases[] = {
      {"stray continuation",
       "A\x80"
       "B",
       U"A\uFFFDB"},
      {"invalid lead",
       "A\xFF"
       "B",
       U"A\uFFFDB"},
      {"truncated at the end", "Gagn\xC3", U"Gagn\uFFFD"},
      {"truncated three-byte",
       "\xE2\x82"
       "X",
       U"\uFFFDX"},
      {"truncated four-byte", "\xF0\x9F\x98", U"\uFFFD"},
      {"overlong two-byte", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"overlong three-byte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"lead then ascii",
       "\xC3"
       "e",
       U"\uFFFDe"},
  };
  for (const TDecodeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DecodeUtf8(c.Bytes), c.Expected);
  }
}

TEST(Utf8, SurrogatesAreCodePointsOnlyWhenAskedFor) {
  const std::string lone = "a\xED\xA0\x80z"; // U+D800 in its three-byte form
  EXPECT_EQ(DecodeUtf8(lone), U"a\uFFFD\uFFFD\uFFFDz");
  EXPECT_EQ(DecodeUtf8(lone, {.AcceptSurrogates = true}), std::u32string({U'a', char32_t(0xD800), U'z'}));
  std::size_t length = 0;
  // The length is how far to advance: 3 bytes for an accepted surrogate, 1 for a refused one,
  // hence the three replacements above.
  EXPECT_EQ(DecodeCodePoint(lone, 1, length, {.AcceptSurrogates = true}), char32_t(0xD800));
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(DecodeCodePoint(lone, 1, length), ReplacementCharacter);
  EXPECT_EQ(length, 1u);
}

TEST(Utf8, EncodingGivesBackWhatDecodingTook) {
  for (const char32_t code : {char32_t(0x41), char32_t(0xE9), char32_t(0x20AC), char32_t(0xD800),
                              char32_t(0x1F600), char32_t(0x10FFFF)}) {
    std::string bytes;
    AppendUtf8(bytes, code);
    // D800 is in the list, so decoding must accept surrogates to give it back.
    EXPECT_EQ(DecodeUtf8(bytes, {.AcceptSurrogates = true}), std::u32string(1, code))
        << std::hex << unsigned(code);
  }
}

} // namespace
