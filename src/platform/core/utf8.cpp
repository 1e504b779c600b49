// The UTF-8 decoder and encoder, by hand: the standard library's converters are deprecated and
// throw or stop on bad input.
#include "platform/core/utf8.h"

// pos must lie inside text, as the lead byte is read unchecked. length is at least 1 on every
// path, so a caller stepping by it always advances.
char32_t DecodeCodePoint(std::string_view text, std::size_t pos, std::size_t& length, TUtf8Options options) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  length = 1;
  if (lead < 0x80) return lead;
  // Length and the allowed range of the second byte, which is what rules out overlongs,
  // surrogates and code points past U+10FFFF.
  int more = 0;
  unsigned lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    cp = lead & 0x0F;
    // A second byte under A0 would spell a code point below U+0800, which two bytes already hold.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED && !options.AcceptSurrogates) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return ReplacementCharacter;
  }
  std::size_t next = pos + 1;
  for (int k = 0; k < more; ++k, ++next) {
    if (next >= text.size()) {
      length = next - pos;
      return ReplacementCharacter;
    }
    const auto byte = static_cast<unsigned char>(text[next]);
    if (byte < lo || byte > hi) {
      // The offending byte is not counted, so the next call reads it as a lead: E2 41 gives a
      // replacement of length 1, then "A".
      length = next - pos;
      return ReplacementCharacter;
    }
    cp = (cp << 6) | (byte & 0x3F);
    // Only the second byte has a narrowed range.
    lo = 0x80;
    hi = 0xBF;
  }
  length = next - pos;
  return cp;
}

std::u32string DecodeUtf8(std::string_view text, TUtf8Options options) {
  std::u32string out;
  // Each code point takes at least one byte, so this is enough.
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t length = 1;
    out.push_back(DecodeCodePoint(text, pos, length, options));
    pos += length;
  }
  return out;
}

// code must not exceed U+10FFFF. Surrogates are written as three bytes, which DecodeCodePoint
// takes back only with AcceptSurrogates.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    // U+00E9 gives C0 | 03 = C3, then 80 | 29 = A9.
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}
