// Encoding detection and the UTF-16 <-> UTF-8 transcoding of the options file, written out by hand:
// the standard library's converters are deprecated and throw or stop on bad input, and a hostile
// file must neither crash us nor lose the parts that do decode.
#include "platform/ini/ini_text.h"

#include "platform/core/utf8.h"

#include <cstdint>

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view Utf16LEMark = "\xFF\xFE";
constexpr std::string_view Utf16BEMark = "\xFE\xFF";

std::uint8_t Byte(char c) {
  return static_cast<std::uint8_t>(c);
}

void AppendUtf16(std::string& out, char16_t unit, bool bigEndian) {
  const char high = static_cast<char>(unit >> 8);
  const char low = static_cast<char>(unit & 0xFF);
  out.push_back(bigEndian ? high : low);
  out.push_back(bigEndian ? low : high);
}

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  const std::size_t units = bytes.size() / 2; // an odd last byte is dropped here
  auto unitAt = [&](std::size_t i) -> char32_t {
    const std::uint8_t first = Byte(bytes[2 * i]);
    const std::uint8_t second = Byte(bytes[2 * i + 1]);
    return bigEndian ? char32_t(first << 8 | second) : char32_t(second << 8 | first);
  };
  std::string text;
  text.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    const char32_t unit = unitAt(i);
    if (unit == 0) break;
    if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
      const char32_t low = unitAt(++i);
      AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else {
      // A lone surrogate gets its three-byte form: not valid UTF-8, but it writes back as it came.
      AppendUtf8(text, unit);
    }
  }
  return text;
}

std::string EncodeUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  out.reserve(2 * text.size() + 2);
  out += bigEndian ? Utf16BEMark : Utf16LEMark;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    // Lone surrogates come back from DecodeUtf16 in their three-byte forms: they go back as units.
    const char32_t code = DecodeCodePoint(text, i, length, {.AcceptSurrogates = true});
    i += length;
    if (code >= 0x10000) {
      AppendUtf16(out, static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)), bigEndian);
      AppendUtf16(out, static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)), bigEndian);
    } else {
      AppendUtf16(out, static_cast<char16_t>(code), bigEndian);
    }
  }
  return out;
}

} // namespace

TIniText DecodeIniBytes(std::string_view bytes) {
  TIniText result;
  if (bytes.starts_with(Utf8Mark)) {
    result.Encoding = TIniEncoding::Utf8;
    bytes.remove_prefix(Utf8Mark.size());
  } else if (bytes.starts_with(Utf16LEMark)) {
    result.Encoding = TIniEncoding::Utf16LE;
    result.Text = DecodeUtf16(bytes.substr(Utf16LEMark.size()), false);
    return result;
  } else if (bytes.starts_with(Utf16BEMark)) {
    result.Encoding = TIniEncoding::Utf16BE;
    result.Text = DecodeUtf16(bytes.substr(Utf16BEMark.size()), true);
    return result;
  }
  result.Text = std::string(bytes.substr(0, bytes.find('\0')));
  return result;
}

std::string EncodeIniText(std::string_view text, TIniEncoding encoding) {
  switch (encoding) {
  case TIniEncoding::Utf8:
    return std::string(Utf8Mark) + std::string(text);
  case TIniEncoding::Utf16LE:
    return EncodeUtf16(text, false);
  case TIniEncoding::Utf16BE:
    return EncodeUtf16(text, true);
  case TIniEncoding::None:
    break;
  }
  return std::string(text);
}
