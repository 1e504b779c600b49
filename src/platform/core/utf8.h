// UTF-8 for everyone who reads or writes text: the fonts, the options file. Decoding never fails:
// every ill-formed sequence (stray continuation byte, truncated, overlong, beyond U+10FFFF, and
// surrogates unless asked for) becomes one U+FFFD for its longest valid-looking prefix, the way the
// Unicode standard recommends, so broken text still shows where it is broken.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr char32_t ReplacementCharacter = 0xFFFD;

struct TUtf8Options {
  // Take the three-byte forms of U+D800 to U+DFFF as code points: the options file writes lone
  // UTF-16 surrogates that way so that they go back as they came.
  bool AcceptSurrogates = false;
};

// The code point starting at text[pos] (pos < text.size()); length is set to the bytes it took,
// at least one.
char32_t DecodeCodePoint(std::string_view text, std::size_t pos, std::size_t& length,
                         TUtf8Options options = {});
std::u32string DecodeUtf8(std::string_view text, TUtf8Options options = {});
// Appends the UTF-8 form of code (any value below 0x110000, surrogates included).
void AppendUtf8(std::string& out, char32_t code);
